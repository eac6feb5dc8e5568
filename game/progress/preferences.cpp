/*
 * Holds the player's progress in memory as one record and mirrors it in the settings store.
 * Instance() builds the record on first use and its constructor loads it; from then on getters
 * read the fields, while each setter goes through Save(), which writes the whole record again.
 * Load() and Save() must name the same keys, or a value is lost between runs.
 */
#include "game/progress/preferences.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/store/settings_service.h"

namespace rotline {

std::unique_ptr<Preferences> Preferences::_instance;

namespace {
eng::StoredSettings& store() { return eng::Settings::current(); }
std::string weaponKey(int i) { return "weapon" + std::to_string(i); }
}  // namespace

Preferences& Preferences::Instance() {
    if (!_instance) _instance = std::make_unique<Preferences>();
    return *_instance;
}

// A reference taken from Instance() before this call dangles afterwards, so callers must fetch it
// again.
void PreferencesReset::run() { Preferences::_instance.reset(); }

Preferences::Preferences() {
    _levelUnlock = 1;
    _level = 1;
    _SwordSelected = 1;
    _control = 1;
    _equipweaponId = "weapon0";
    Load();
}

void Preferences::Load() {
    const eng::StoredSettings& s = store();
    _level = s.getInt("level", 1);
    _levelUnlock = s.getInt("levelUnlock", 1);
    _lastPlayed = s.getInt("lastPlayed", 0);
    _score = s.getInt("score", 0);
    _control = s.getInt("control", 1);
    _SwordSelected = s.getInt("swordSelected", 1);
    _Sword1Unlock = s.getInt("sword1Unlock", 0);
    _Sword2Unlock = s.getInt("sword2Unlock", 0);
    _totalammo = s.getInt("totalammo", 0);
    _bomb = s.getInt("bomb", 0);
    _equipweaponId = s.getString("equipweaponId", "weapon0");
    _reloadcoil = s.getInt("reloadcoil", 0);
    _bulletbox = s.getInt("bulletbox", 0);
    _cash = s.getInt("cash", 0);
    _ads = s.getInt("ads", 0);
    _firstreward = s.getInt("firstreward", 0);
    // Numbers 17 and 18 keep their slots in the array but read as 0 without a look at the store.
    for (int i = 0; i < kWeaponCount; ++i) weapon.at(i) = IsShopWeapon(i) ? s.getInt(weaponKey(i), 0) : 0;
}

void Preferences::Save() {
    eng::StoredSettings& s = store();
    s.setInt("firstreward", _firstreward);
    s.setInt("level", _level);
    s.setInt("levelUnlock", _levelUnlock);
    s.setInt("lastPlayed", _lastPlayed);
    s.setInt("score", _score);
    s.setInt("control", _control);
    s.setInt("swordSelected", _SwordSelected);
    s.setInt("sword1Unlock", _Sword1Unlock);
    s.setInt("sword2Unlock", _Sword2Unlock);
    s.setInt("totalammo", _totalammo);
    s.setInt("bomb", _bomb);
    s.setString("equipweaponId", _equipweaponId);
    s.setInt("reloadcoil", _reloadcoil);
    s.setInt("bulletbox", _bulletbox);
    s.setInt("cash", _cash);
    s.setInt("ads", _ads);
    for (int i = 0; i < kWeaponCount; ++i)
        if (IsShopWeapon(i)) s.setInt(weaponKey(i), weapon.at(i));
    s.save();
}

void Preferences::Reset() {
    eng::StoredSettings& s = store();
    s.deleteAll();
    s.save();
    // Reads the emptied store back, so the fields take the defaults given in Load().
    Load();
}

int Preferences::Sum(int value, int delta, const char* key) {
    int sum = 0;
    if (!__builtin_add_overflow(value, delta, &sum)) return sum;
    // An overflow needs a delta that is not 0, and its sign tells which edge was crossed:
    // 2147483600 + 100 is held at 2147483647.
    sum = delta > 0 ? INT_MAX : INT_MIN;
    eng::logWarn("progress: [" + std::string(key) + "] " + std::to_string(value) + (delta > 0 ? " + " : " - ") +
                 std::to_string(delta > 0 ? delta : -static_cast<long long>(delta)) + " is held at " + std::to_string(sum));
    return sum;
}

// Reads digits from the tail and does not check the prefix, so "weapon01" gives 1;
// ShopWeaponNumber is the strict form.
int Preferences::WeaponNumber(const std::string& weaponId) {
    // "weapon16" ends in two digits, "weapon7" in one; anything else names weapon 0.
    std::size_t take = weaponId.size() > 7 ? 2 : 1;
    if (weaponId.size() < take) return 0;
    int n = 0;
    for (char c : weaponId.substr(weaponId.size() - take)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

int Preferences::ShopWeaponNumber(const std::string& weaponId) {
    const int n = WeaponNumber(weaponId);
    // Building the key again from the number rejects other spellings: "weapon01" gives 1, but
    // "weapon1" differs from it, so the result is -1.
    return IsShopWeapon(n) && weaponId == weaponKey(n) ? n : -1;
}

}  // namespace rotline
