#pragma once
#include <array>
#include <memory>
#include <string>

namespace rotline {

// Everything the player keeps between runs. Every setter writes the whole record and
// flushes it at once, so nothing set here is ever lost to a crash.
class Preferences {
public:
    static Preferences& Instance();

    int Level() const { return _level; }
    void Level(int v) { set(_level, v); }
    int FirstReward() const { return _firstreward; }
    void FirstReward(int v) { set(_firstreward, v); }
    int LevelUnlock() const { return _levelUnlock; }
    void LevelUnlock(int v) { set(_levelUnlock, v); }
    // The level last started, 0 before any: "level" alone cannot tell, every save writes it.
    int LastPlayed() const { return _lastPlayed; }
    void LastPlayed(int v) { set(_lastPlayed, v); }
    int Score() const { return _score; }
    void Score(int v) { set(_score, v); }
    int SwordSelected() const { return _SwordSelected; }
    void SwordSelected(int v) { set(_SwordSelected, v); }
    int Sword1Unlock() const { return _Sword1Unlock; }
    void Sword1Unlock(int v) { set(_Sword1Unlock, v); }
    int Sword2Unlock() const { return _Sword2Unlock; }
    void Sword2Unlock(int v) { set(_Sword2Unlock, v); }
    int TotalAmmo() const { return _totalammo; }
    void TotalAmmo(int v) { set(_totalammo, v); }
    int Control() const { return _control; }
    void Control(int v) { set(_control, v); }
    int Bomb() const { return _bomb; }
    void Bomb(int v) { set(_bomb, v); }
    const std::string& EquipWeaponId() const { return _equipweaponId; }
    void EquipWeaponId(const std::string& v) { set(_equipweaponId, v); }
    int ReloadCoil() const { return _reloadcoil; }
    void ReloadCoil(int v) { set(_reloadcoil, v); }
    int BulletBox() const { return _bulletbox; }
    void BulletBox(int v) { set(_bulletbox, v); }
    int Cash() const { return _cash; }
    void Cash(int v) { set(_cash, v); }
    int Ads() const { return _ads; }
    void Ads(int v) { set(_ads, v); }
    // 1 when the shop weapon of that number is owned (see IsShopWeapon).
    int Weapon(int index) const { return weapon.at(static_cast<std::size_t>(index)); }
    void Weapon(int index, int v) {
        if (IsShopWeapon(index)) set(weapon.at(static_cast<std::size_t>(index)), v);
    }

    void Load();
    void Save();
    void Reset();

    // value + delta for a stored count, held at the edge of int's range instead of
    // wrapping (with one warning line naming the key), so a rich player never turns debtor.
    static int Sum(int value, int delta, const char* key);
    // The stored counts that are paid into and out of, changed by Sum.
    void AddCash(int delta) { Cash(Sum(_cash, delta, "cash")); }
    void AddTotalAmmo(int delta) { TotalAmmo(Sum(_totalammo, delta, "totalammo")); }
    void AddBomb(int delta) { Bomb(Sum(_bomb, delta, "bomb")); }

    // The weapon number an id such as "weapon7" or "weapon16" names.
    static int WeaponNumber(const std::string& weaponId);
    // Weapon numbers run below kWeaponCount. The shop sells 0 … 16 and 19 … 25; 17 and 18
    // are the rig's grenade thrower and knife, never bought, owned or equipped.
    static constexpr int kWeaponCount = 26;
    static bool IsShopWeapon(int n) { return n >= 0 && n < kWeaponCount && n != 17 && n != 18; }
    // The shop weapon an id names exactly ("weapon19"), or -1.
    static int ShopWeaponNumber(const std::string& weaponId);

    Preferences();

private:
    template <class T>
    void set(T& field, const T& v) {
        field = v;
        Save();
    }

    static std::unique_ptr<Preferences> _instance;
    friend struct PreferencesReset;

    int _level = 1;
    int _firstreward = 0;
    int _levelUnlock = 1;
    int _lastPlayed = 0;
    int _score = 0;
    int _SwordSelected = 1;
    int _Sword1Unlock = 0;
    int _Sword2Unlock = 0;
    int _totalammo = 0;
    int _control = 1;
    int _bomb = 0;
    std::string _equipweaponId = "weapon0";
    int _reloadcoil = 0;
    int _bulletbox = 0;
    int _cash = 0;
    int _ads = 0;
    std::array<int, kWeaponCount> weapon{};
};

// Drops the record so the next Instance() loads it afresh (a new world, a test).
struct PreferencesReset {
    static void run();
};

}  // namespace rotline
