/*
 * Translates between key names and key codes through one table, built on first use and shared by
 * both directions. Reading a name is a map lookup, while naming a code scans the whole table,
 * which is ordered by name.
 */
#include "engine/input/key.h"

#include <map>
#include <string>

namespace eng {

namespace {

using KeyNames = std::map<std::string, Key, std::less<>>;

KeyNames buildKeyNames() {
    KeyNames names{
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"Return", Key::Return},
        {"Escape", Key::Escape},
        {"Space", Key::Space},
        {"UpArrow", Key::UpArrow},
        {"DownArrow", Key::DownArrow},
        {"RightArrow", Key::RightArrow},
        {"LeftArrow", Key::LeftArrow},
        {"RightShift", Key::RightShift},
        {"LeftShift", Key::LeftShift},
        {"RightControl", Key::RightControl},
        {"LeftControl", Key::LeftControl},
        {"RightAlt", Key::RightAlt},
        {"LeftAlt", Key::LeftAlt},
    };
    // Relies on the enum numbering digits, letters and function keys without gaps: code(Key::A, 2)
    // is 97 + 2 = 99, Key::C.
    auto code = [](Key first, int offset) { return static_cast<Key>(static_cast<int>(first) + offset); };
    for (int i = 0; i < 10; ++i) {
        names["Alpha" + std::to_string(i)] = code(Key::Alpha0, i);
        names[std::to_string(i)] = code(Key::Alpha0, i);
    }
    for (int i = 0; i < 26; ++i) names[std::string(1, static_cast<char>('A' + i))] = code(Key::A, i);
    for (int i = 0; i < 12; ++i) names["F" + std::to_string(i + 1)] = code(Key::F1, i);
    return names;
}

const KeyNames& keyNames() {
    static const KeyNames names = buildKeyNames();
    return names;
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    auto it = keyNames().find(name);
    if (it == keyNames().end()) return std::nullopt;
    return it->second;
}

std::string keyName(Key key) {
    // The digit row answers to two names; the long one says what it is.
    std::string found;
    // For code 55 the scan meets "7" and "Alpha7" and keeps the longer; a code with no name in the
    // table gives an empty string.
    for (const auto& [name, code] : keyNames())
        if (code == key && name.size() > found.size()) found = name;
    return found;
}

}  // namespace eng
