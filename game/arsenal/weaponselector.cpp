/*
 * Keeps the weapon in hand, the shared reserve, the grenade count and the card panel in step.
 * onCreate switches the weapons off and loads the saved reserve, onStart equips the saved weapon,
 * and onFrame compares flags with their old copies to start a swap once per change. Swaps are
 * timed sequences that retract one weapon, wait, switch it off and show another. currentweapon is
 * a slot of Weapons while the panel is closed but a column of cards while it is open; panelColumn
 * and panelSlot convert between the two.
 */
#include "game/arsenal/weaponselector.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"

namespace rotline {

void weaponselector::describe(eng::Describe<weaponselector>& d) {
    using W = weaponselector;
    d.field("Weapons", &W::Weapons)
        .field("HaveWeapons", &W::HaveWeapons)
        .field("WeaponsAmmo", &W::WeaponsAmmo)
        .field("selectgun", &W::selectgun)
        .field("grenade", &W::grenade)
        .field("lastGrenade", &W::lastGrenade)
        .field("selectInterval", &W::selectInterval)
        .field("nextselect", &W::nextselect)
        .field("previousWeapon", &W::previousWeapon)
        .field("switchsound", &W::switchsound)
        .field("myaudioSource", &W::myaudioSource)
        .field("canswitch", &W::canswitch)
        .field("hideweapons", &W::hideweapons)
        .field("oldhideweapons", &W::oldhideweapons)
        .field("ammotext", &W::ammotext)
        .field("greandetext", &W::greandetext)
        .field("currentammo", &W::currentammo)
        .field("AIM", &W::AIM)
        .field("oldAmmo", &W::oldAmmo)
        .field("oldTotalAmmo", &W::oldTotalAmmo)
        .field("mycanvas", &W::mycanvas)
        .field("inventoryOn", &W::inventoryOn)
        .field("uiswitchsound", &W::uiswitchsound)
        .field("uiswitchsound2", &W::uiswitchsound2)
        .field("myaudio", &W::myaudio)
        .field("selectColor", &W::selectColor)
        .field("deselectColor", &W::deselectColor)
        .field("selectedrowColor", &W::selectedrowColor)
        .field("selectedposition", &W::selectedposition)
        .field("vertical1", &W::vertical1)
        .field("vertical2", &W::vertical2)
        .field("horizontal1", &W::horizontal1)
        .field("horizontal2", &W::horizontal2)
        .field("weaponspriteprefab", &W::weaponspriteprefab)
        .field("currentweapon", &W::currentweapon)
        .field("currentrow", &W::currentrow)
        .field("vUI1", &W::vUI1)
        .field("vUI2", &W::vUI2)
        .field("hUI1", &W::hUI1)
        .field("hUI2", &W::hUI2)
        .field("sUI", &W::sUI)
        .field("panelBackdrop", &W::panelBackdrop)
        .field("hUI1number", &W::hUI1number)
        .field("hUI2number", &W::hUI2number)
        .field("vUI1number", &W::vUI1number)
        .field("vUI2number", &W::vUI2number)
        .field("weaponIndex", &W::weaponIndex)
        .field("oldinventoryOn", &W::oldinventoryOn)
        .field("categorieslist", &W::categorieslist)
        .field("playercontrol", &W::playercontrol)
        .field("Grenade", &W::Grenade)
        .field("AmmoEmpty", &W::AmmoEmpty)
        .field("noGrenadeSound", &W::noGrenadeSound)
        .field("weaponNames", &W::weaponNames)
        .field("weaponPictures", &W::weaponPictures)
        .op("InitCurrentWeaponAmmo", &W::InitCurrentWeaponAmmo)
        .op("UpdateCurrentWeaponAmmo", &W::UpdateCurrentWeaponAmmo)
        .op("ShowAmmoEmpty", &W::ShowAmmoEmpty)
        .op("showAIM", &W::showAIM)
        .op("changeWeapon", &W::changeWeapon)
        .op("ThrowGrenade", &W::ThrowGrenade)
        .op("startthrow", &W::startthrow)
        .op("comeBack", &W::comeBack)
        .op("playSwithSound", &W::playSwithSound);
}

namespace {

// Only a shop weapon's id whose slot the rig holds names a weapon; anything else the store
// holds equips weapon 0.
int equippedSlot(const std::string& id, const std::vector<eng::Ref<eng::Transform>>& weapons) {
    const int n = Preferences::ShopWeaponNumber(id);
    // The range is tested before at(), which would throw on a bad number, and a slot that is in
    // range but empty is refused as well.
    if (n >= 0 && n < static_cast<int>(weapons.size()) && weapons.at(static_cast<std::size_t>(n))) return n;
    eng::logWarn("weapons: [" + id + "] is not a weapon id, equipping weapon0");
    return 0;
}

// Brings a panel index back into range by adding or taking away the count once.
int wrapOnce(int index, int count) {
    // With a count of 3, index 4 becomes 1 and -1 becomes 2. An index more than one count away
    // stays out of range, which is why showPictures clamps afterwards.
    if (index > count - 1) return index - count;
    if (index < 0) return index + count;
    return index;
}

}  // namespace

void weaponselector::onCreate() {
    playercontrol = getComponent<playercontroller>();
    for (const auto& weapon : Weapons)
        if (weapon) weapon->object().setActive(false);
    canswitch = true;
    currentweapon = 0;
    HaveWeapons.assign(Weapons.size(), true);
    // reserve() is element 0 of WeaponsAmmo, read with at(), so the list must have at least one
    // element here or this throws.
    reserve() = Preferences::Instance().TotalAmmo();
}

void weaponselector::onStart() {
    Preferences& prefs = Preferences::Instance();
    grenade = prefs.Bomb();
    int slot = equippedSlot(prefs.EquipWeaponId(), Weapons);
    startSequence(select(slot));
    // Set before fillPanel runs, because the equipped weapon gets a card even when it is not
    // marked as bought.
    currentweapon = slot;
    greandetext->text = std::to_string(prefs.Bomb());
    // The label's own colour is kept before any flash can change it, so updateGrenadeLabel can put
    // it back.
    grenadeLabelColor_ = greandetext->color;
    fillPanel();
}

// One row of cards: the weapons the player owns (the free pistol, those bought, and the
// one equipped), in slot order.
void weaponselector::fillPanel() {
    const Preferences& prefs = Preferences::Instance();
    panelSlots_.clear();
    const int slots = std::min(static_cast<int>(Weapons.size()), Preferences::kWeaponCount);
    for (int slot = 0; slot < slots; ++slot)
        if (Preferences::IsShopWeapon(slot) && Weapons.at(static_cast<std::size_t>(slot)) &&
            (slot == 0 || slot == currentweapon || prefs.Weapon(slot) == 1))
            panelSlots_.push_back(slot);
    // Found and lent slots follow the shop's in the order they were added, so the panel as a whole
    // need not be in slot order. Column numbers must go through panelSlots_.
    panelSlots_.insert(panelSlots_.end(), foundSlots_.begin(), foundSlots_.end());
    std::vector<std::string> pictures;
    for (int slot : panelSlots_)
        pictures.push_back(slot < static_cast<int>(weaponPictures.size()) ? weaponPictures.at(static_cast<std::size_t>(slot))
                                                                          : "");
    // The pictures run parallel to panelSlots_, so one column number fits both. Whatever rows
    // categorieslist held before are replaced by this one.
    categorieslist.assign(1, pictures);
}

void weaponselector::weaponFound(int slot) {
    // The range is checked before at() is reached. The grenade thrower, a shop weapon, an empty
    // slot or a slot already found is ignored without an error, unlike in weaponLent.
    const bool beyondShop = !Preferences::IsShopWeapon(slot) && slot != kGrenadeSlot && slot >= 0 &&
                            slot < static_cast<int>(Weapons.size()) && Weapons.at(static_cast<std::size_t>(slot));
    if (!beyondShop || std::count(foundSlots_.begin(), foundSlots_.end(), slot)) return;
    foundSlots_.push_back(slot);
    fillPanel();
}

void weaponselector::weaponLent(int slot) {
    if (slot < 0 || slot >= static_cast<int>(Weapons.size()) || slot == kGrenadeSlot)
        throw std::out_of_range("weapon slot " + std::to_string(slot) + " cannot be lent: the rig holds " +
                                std::to_string(Weapons.size()) + " slots and " + std::to_string(kGrenadeSlot) +
                                " is the grenade thrower");
    // A weapon that already has a card, being owned or lent before, is not given a second one.
    if (!std::count(panelSlots_.begin(), panelSlots_.end(), slot)) {
        foundSlots_.push_back(slot);
        fillPanel();
    }
    // With the panel open currentweapon is a column, so it can neither be compared with a slot nor
    // handed to changeWeapon. The weapon then only gains its card.
    if (slot != currentweapon && !inventoryOn) changeWeapon(slot);
}

// With panelSlots_ {0, 3, 9}, column 2 gives slot 9. A column without a card gives currentweapon
// back.
int weaponselector::panelSlot(int column) const {
    if (column < 0 || column >= static_cast<int>(panelSlots_.size())) return currentweapon;
    return panelSlots_.at(static_cast<std::size_t>(column));
}

// The reverse of panelSlot: slot 9 in {0, 3, 9} gives column 2. A weapon without a card gives 0,
// so the panel opens on the first card.
int weaponselector::panelColumn(int slot) const {
    auto at = std::find(panelSlots_.begin(), panelSlots_.end(), slot);
    return at == panelSlots_.end() ? 0 : static_cast<int>(at - panelSlots_.begin());
}

void weaponselector::showPanel(bool shown) {
    for (const auto& image : {vUI1, vUI2, hUI1, hUI2, sUI}) image->setActive(shown);
    if (panelBackdrop) panelBackdrop->setActive(shown);
    // One row has no neighbouring rows to show.
    if (shown && categorieslist.size() < 2) {
        hUI1->setActive(false);
        hUI2->setActive(false);
    }
}

void weaponselector::onFrame() {
    updateAmmoLabel();
    updateGrenadeLabel();
    toggleInventory();
    // The sequences of the panel and of the ladder act on the weapon in hand. While the
    // panel is open `currentweapon` is the card chosen; closing it equips that card's weapon,
    // and takes the panel off the screen.
    if (inventoryOn != oldinventoryOn) {
        if (inventoryOn) {
            startSequence(hide(currentweapon));
            // Changed only after hide has been given the slot. From slot 9 in {0, 3, 9} the column
            // is 2 and the neighbours become 3 and 4, which browsePanel wraps to 0 and 1 in this
            // same frame.
            currentweapon = panelColumn(currentweapon);
            // The cards under the chosen one are the next two (wrapped when shown).
            vUI1number = currentweapon + 1;
            vUI2number = currentweapon + 2;
        } else {
            // The chosen column must become a slot again before select uses it as an index into
            // Weapons.
            currentweapon = panelSlot(currentweapon);
            startSequence(select(currentweapon));
            showPanel(false);
        }
    }
    if (inventoryOn) {
        playercontrol->respondstoInput = false;
        // This switches both vertical cards on every frame, so it has to come before browsePanel,
        // which switches off those a short row cannot fill.
        showPanel(true);
        browsePanel();
        // Recorded before Fire1 is read. Closing below then leaves oldinventoryOn true, and the
        // next frame sees the change and equips the chosen weapon.
        oldinventoryOn = inventoryOn;
        if (eng::Input::current().buttonDown("Fire1")) {
            playSwithSound();
            inventoryOn = false;
        }
    } else {
        // Written on every frame the panel is closed, so a false set elsewhere does not outlast
        // the next onFrame.
        playercontrol->respondstoInput = true;
        oldinventoryOn = inventoryOn;
    }
    // Acted upon once per change: leaving a ladder during the hide's wait still brings
    // the weapon back.
    if (hideweapons != oldhideweapons) {
        oldhideweapons = hideweapons;
        if (hideweapons) startSequence(hide(currentweapon));
        else startSequence(unhide(currentweapon));
    }
}

void weaponselector::updateAmmoLabel() {
    if (currentammo == oldAmmo && reserve() == oldTotalAmmo) return;
    oldAmmo = currentammo;
    oldTotalAmmo = reserve();
    // A reserve of -1 leaves the label blank; otherwise 2 loaded and 30 in reserve read "2 / 30".
    ammotext->text = reserve() == -1 ? "" : std::to_string(currentammo) + " / " + std::to_string(reserve());
}

// The label counts the grenades in hand, so it drops with each throw whichever thrower
// threw it, and rises with a pick-up. Asking for a throw with none left clicks and
// flashes it.
void weaponselector::updateGrenadeLabel() {
    const double now = eng::Time::levelTime();
    if (eng::Input::current().buttonDown("ThrowGrenade") && grenade <= 0) {
        myaudioSource->playOneShot(noGrenadeSound, 1);
        greandetext->color = {1, 0.25f, 0.2f, 1};
        // Asking again during a flash moves its end later: presses at 5.0 and 5.2 keep the label
        // red until 5.55.
        grenadeFlashEnds_ = now + 0.35;
    }
    if (grenadeFlashEnds_ > 0 && now >= grenadeFlashEnds_) {
        greandetext->color = grenadeLabelColor_;
        grenadeFlashEnds_ = 0;
    }
    if (grenade == shownGrenades_) return;
    shownGrenades_ = grenade;
    greandetext->text = std::to_string(grenade);
}

void weaponselector::toggleInventory() {
    // canswitch is off while a weapon holds the selector, as during a reload. The press is then
    // dropped, not remembered, whether it would open or close the panel.
    if (!eng::Input::current().buttonDown("Inventory") || !canswitch || playercontrol->climbladder) return;
    inventoryOn = !inventoryOn;
    myaudio->clip = switchsound;
    myaudio->play();
}

bool weaponselector::takeStep(const eng::SoundRef& sound) {
    const float now = static_cast<float>(eng::Time::time());
    // A held axis moves one step per selectInterval. With an interval of 2, a step at 10.0 is
    // followed by the next one just after 12.0. Both axes share nextselect, so when both are held
    // the horizontal one, asked first, takes the step.
    if (now <= nextselect || !canswitch || hideweapons) return false;
    nextselect = now + selectInterval;
    myaudio->clip = sound;
    myaudio->play();
    return true;
}

// Rows come from the scene; with none configured the panel has nothing to browse.
void weaponselector::browsePanel() {
    if (categorieslist.empty()) return;
    const eng::Input& input = eng::Input::current();
    const float h = input.axis("Horizontal");
    const float v = input.axis("Vertical");
    const int row = currentrow;
    const int column = currentweapon;
    if (h < 0) {
        if (takeStep(uiswitchsound)) {
            // Changing rows starts at the first card. With a single row, currentrow goes from 0 to
            // 1 and wraps back to 0 below, so left or right just chooses the first card.
            currentweapon = 0;
            currentrow = row + 1;
            hUI1number = row + 2;
            hUI2number = row + 3;
        }
    } else if (h > 0 && takeStep(uiswitchsound)) {
        currentweapon = 0;
        currentrow = row - 1;
        hUI1number = row;
        hUI2number = row + 1;
    }
    if (v > 0) {
        if (takeStep(uiswitchsound2)) {
            currentweapon = column - 1;
            vUI1number = column;
            vUI2number = column + 1;
        }
    } else if (v < 0 && takeStep(uiswitchsound2)) {
        // The neighbours are the two cards after the new one. From column 2 of 3 the numbers
        // become 3, 4 and 5, which the wrapping below turns into 0, 1 and 2.
        currentweapon = column + 1;
        vUI1number = column + 2;
        vUI2number = column + 3;
    }
    const int rows = static_cast<int>(categorieslist.size());
    if (currentrow > rows - 1) currentrow -= rows;
    if (currentrow < 0) currentrow = rows - 1;
    currentrow = std::clamp(currentrow, 0, rows - 1);
    const int entries = static_cast<int>(categorieslist.at(static_cast<std::size_t>(currentrow)).size());
    // An empty row must stop here: showPictures would call std::clamp with an upper bound of -1
    // below its lower bound of 0, which is undefined.
    if (entries == 0) return;
    if (currentweapon < 0) currentweapon = entries - 1;
    if (currentweapon > entries - 1) currentweapon = 0;
    hUI1number = wrapOnce(hUI1number, rows);
    hUI2number = wrapOnce(hUI2number, rows);
    vUI1number = wrapOnce(vUI1number, entries);
    vUI2number = wrapOnce(vUI2number, entries);
    // A card shows each weapon once: short rows leave the spare neighbours off.
    vUI2->setActive(entries >= 3);
    vUI1->setActive(entries >= 2);
    showPictures();
}

void weaponselector::showPictures() {
    const int rows = static_cast<int>(categorieslist.size());
    const int entries = static_cast<int>(categorieslist.at(static_cast<std::size_t>(currentrow)).size());
    currentweapon = std::clamp(currentweapon, 0, entries - 1);
    sUI->getComponent<eng::ui::Image>()->color = selectColor;
    // Catches what one wrap could not. In a row of one card, a step down sets vUI2number to 3,
    // wrapOnce makes it 2, and the clamp makes it 0.
    hUI1number = std::clamp(hUI1number, 0, rows - 1);
    hUI2number = std::clamp(hUI2number, 0, rows - 1);
    vUI1number = std::clamp(vUI1number, 0, entries - 1);
    vUI2number = std::clamp(vUI2number, 0, entries - 1);
    fillCard(sUI, currentweapon);
    fillCard(vUI1, vUI1number);
    fillCard(vUI2, vUI2number);
}

// A card's first text names the weapon it stands for, its child "Picture" shows it; a
// weapon without a picture leaves the card to its name.
void weaponselector::fillCard(const eng::Ref<eng::SceneObject>& card, int column) {
    const auto& row = categorieslist.at(static_cast<std::size_t>(currentrow));
    const std::string picture = column < static_cast<int>(row.size()) ? row.at(static_cast<std::size_t>(column)) : "";
    if (eng::Transform* frame = card->transform().find("Picture")) {
        frame->object().setActive(!picture.empty());
        if (auto* image = frame->object().getComponent<eng::ui::Image>()) image->sprite = picture;
    }
    auto* name = card->getComponentInChildren<eng::ui::Text>();
    if (!name) return;
    // Names are listed by slot while the row's pictures are listed by column, so only the name
    // needs the conversion.
    const int slot = panelSlot(column);
    name->text = slot < static_cast<int>(weaponNames.size()) ? weaponNames.at(static_cast<std::size_t>(slot)) : "";
}

// The reserve is shared, so the weapon in hand hears of it whatever weapon the rounds were
// for: otherwise its next reload would write its older count back over them.
void weaponselector::PickAmmo(int, int amountAmmo) {
    reserve() = Preferences::Sum(reserve(), amountAmmo, "totalammo");
    // The message carries the new total, not the amount picked up, because the weapon keeps its
    // own copy of the reserve.
    Weapons.at(static_cast<std::size_t>(currentweapon))->object().broadcastMessage("pickAmmo", reserve());
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) { reserve() = Preferences::Sum(reserve(), amountAmmo, "totalammo"); }

// The amount is the whole reserve left, not a difference: a gun that loads 1 round out of 5 passes
// 4. It is saved at once, and onCreate reads that saved figure back.
void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    reserve() = amountAmmo;
    Preferences::Instance().TotalAmmo(amountAmmo);
}

void weaponselector::ShowAmmoEmpty() {
    // Game time stays stopped after this returns, so whatever closes the panel has to set the
    // scale again.
    eng::Time::setTimeScale(0);
    AmmoEmpty->setActive(true);
}

void weaponselector::showAIM(bool show) { AIM->setActive(show); }

void weaponselector::changeWeapon(int index) {
    // select puts away previousWeapon only, so the weapon in hand needs its own hide. It is off
    // after 0.15 s, well before the new one appears at 0.5 s. currentweapon changes last because
    // hide needs the old slot.
    startSequence(hide(currentweapon));
    startSequence(select(index));
    currentweapon = index;
}

void weaponselector::ThrowGrenade() {
    if (grenade <= 0) return;
    // currentweapon keeps its value throughout the throw, which is how comeBack knows what to
    // return to the hand. The count is not lowered here.
    startSequence(hide(currentweapon));
    startSequence(grenadeSelect(kGrenadeSlot));
}

// By message, so the selector needs nothing of the thrower but its operation.
void weaponselector::startthrow() { Grenade->sendMessage("throwstuff"); }

void weaponselector::comeBack() {
    startSequence(select(currentweapon));
    // The thrower is off after 0.15 s, while select shows the weapon only after 0.5 s, so the two
    // are not in view together.
    startSequence(hide(kGrenadeSlot));
    greandetext->text = std::to_string(Preferences::Instance().Bomb());
}

void weaponselector::playSwithSound() { myaudioSource->playOneShot(switchsound, 1); }

void weaponselector::retract(int slot) {
    Weapons.at(static_cast<std::size_t>(slot))->object().broadcastMessage("doRetract", {}, eng::Receiver::Optional);
}

void weaponselector::show(int slot) {
    eng::SceneObject& weapon = Weapons.at(static_cast<std::size_t>(slot))->object();
    weapon.setActive(true);
    weapon.broadcastMessage("doNormal", {}, eng::Receiver::Optional);
}

eng::Sequence weaponselector::select(int slot) {
    retract(previousWeapon);
    co_await eng::wait(0.5);
    // previousWeapon may be the same slot as the one selected. Switching off before showing leaves
    // that weapon active at the end; the other order would leave the hand empty.
    Weapons.at(static_cast<std::size_t>(previousWeapon))->object().setActive(false);
    show(slot);
}

// The slot is a parameter held by the sequence, because callers change currentweapon during the
// wait.
eng::Sequence weaponselector::hide(int slot) {
    retract(slot);
    co_await eng::wait(0.15);
    Weapons.at(static_cast<std::size_t>(slot))->object().setActive(false);
}

eng::Sequence weaponselector::unhide(int slot) {
    // The same wait as in hide, so an earlier hide finishes first: one begun at 0 switches off at
    // 0.15, and an unhide begun at 0.1 shows the weapon at 0.25.
    co_await eng::wait(0.15);
    show(slot);
}

eng::Sequence weaponselector::grenadeSelect(int slot) {
    retract(previousWeapon);
    co_await eng::wait(0.15);
    Weapons.at(static_cast<std::size_t>(previousWeapon))->object().setActive(false);
    show(slot);
    // Sent only after show, so the thrower is already active when it is told to throw.
    startthrow();
}

}  // namespace rotline
