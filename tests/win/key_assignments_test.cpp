// Key assignments and popup menu items in the registry of the test prefix.
#include "key_assignments.h"

#include <gtest/gtest.h>

#include <string>

#include "records.h"
#include "settings_store.h"
#include "test_host.h"

namespace {

// Slot 0 is the key whose popup menu every test edits; kMenu is the registry path whose Item<NN>
// subkeys hold its items.
constexpr unsigned kSearch = 0;
const std::string kMenu = std::string(kSettingsKey) + "\\Search\\Menu\\";

class KeyAssignments : public ::testing::Test {
protected:
    void SetUp() override { ClearSettings(); }
    void TearDown() override { ClearSettings(); }

    static std::string ItemName(uint32_t item) {
        char entry[255];
        return common::FormatMenuListEntry(kSearch, item, entry, sizeof entry) ? entry : "<none>";
    }
    // Each item gets the location "C:\\<name>.exe" and the type 12. A failed ASSERT here returns
    // only from the helper, not from the test.
    static void AddItems(std::initializer_list<std::pair<const char*, const char*>> items) {
        for (const auto& [name, shortcut] : items) {
            int item = common::AddMenuItem(kSearch);
            ASSERT_GE(item, 0);
            std::string location = std::string("C:\\") + name + ".exe";
            ASSERT_EQ(common::StoreMenuItem(kSearch, item, shortcut, name, location.c_str(), 12), 1);
        }
    }
};

// Removing index 2 of five moves items 3 and 4 down to 2 and 3, deletes Item04 and lowers the
// count to 4.
TEST_F(KeyAssignments, RemovingItemTwoOfFiveRenumbersTheRest) {
    AddItems({{"Zero", "A"}, {"One", "B"}, {"Two", "C"}, {"Three", ""}, {"Four", "E"}});
    ASSERT_EQ(common::ReadMenuCount(kSearch), 5u);
    ASSERT_EQ(common::RemoveMenuItem(kSearch, 2), 1);

    EXPECT_EQ(common::ReadMenuCount(kSearch), 4u);
    EXPECT_EQ(ItemName(0), "Zero (A)");
    EXPECT_EQ(ItemName(1), "One (B)");
    EXPECT_EQ(ItemName(2), "Three");
    EXPECT_EQ(ItemName(3), "Four (E)");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, (kMenu + "Item04").c_str()));
    char location[255];
    ASSERT_TRUE(common::ReadUserSetting((kMenu + "Item03").c_str(), "Location", location, sizeof location));
    EXPECT_STREQ(location, "C:\\Four.exe");

    // An item past the end is refused instead of deleting the last one.
    EXPECT_EQ(common::RemoveMenuItem(kSearch, 4), 0);
    // After the refused removal, neither the count nor the last item has changed.
    EXPECT_EQ(common::ReadMenuCount(kSearch), 4u);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, (kMenu + "Item03").c_str()));
}

// The bytes stored for a value, read past the settings store.
std::string StoredBytes(const std::string& subkey, const char* name) {
    HKEY key = nullptr;
    // The two placeholders keep "no key" and "not text" apart from a stored empty string.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "<no key>";
    char data[512];
    DWORD size = sizeof data, type = 0;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    // All returned bytes are kept, terminator included, so the comparison sees exactly what was
    // written; "" means zero bytes were stored.
    return status == ERROR_SUCCESS && type == REG_SZ ? std::string(data, size) : "<no text>";
}

// A count larger than the items present (a hand edit, or a store that failed after the
// count was written): the item moved down from a missing one is empty, not stack bytes.
TEST_F(KeyAssignments, RemovingBesideAMissingItemCopiesEmptyTexts) {
    AddItems({{"Zero", "A"}, {"One", "B"}});
    DWORD count = 3;
    // The count claims three items while only Item00 and Item01 exist, so Item02 is missing.
    SetUserValue(kMenu.c_str(), "TotalItems", REG_DWORD, &count, sizeof count);
    ASSERT_EQ(common::RemoveMenuItem(kSearch, 0), 1);

    EXPECT_EQ(common::ReadMenuCount(kSearch), 2u);
    EXPECT_EQ(ItemName(0), "One (B)");
    // Item01 received the values of the missing Item02: both texts with zero bytes and the type 0.
    for (const char* name : {"Name", "Location"}) EXPECT_EQ(StoredBytes(kMenu + "Item01", name), "") << name;
    uint32_t type = 99;
    ASSERT_TRUE(common::ReadUserSetting((kMenu + "Item01").c_str(), "Type", &type, sizeof type,
                                        common::ValueKind::Dword));
    EXPECT_EQ(type, 0u);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, (kMenu + "Item02").c_str()));
}

TEST_F(KeyAssignments, UsedShortcutsSkipTheEditedItemAndInvalidCodes) {
    // Item 2's shortcut is a control character, which is left out of the collected set and shown
    // without parentheses.
    AddItems({{"Mail", "M"}, {"News", "N"}, {"Low", "\x14"}, {"Docs", "D"}});
    char set[100];
    common::CollectUsedShortcuts(kSearch, 2, set, sizeof set);
    EXPECT_STREQ(set, "MD");
    // With 0 passed, M is still in the set, so every valid shortcut is listed.
    common::CollectUsedShortcuts(kSearch, 0, set, sizeof set);
    EXPECT_STREQ(set, "MND");
    EXPECT_EQ(ItemName(2), "Low");
}

TEST_F(KeyAssignments, CountsOutOfRangeAndFullMenus) {
    DWORD count = 100;
    SetUserValue(kMenu.c_str(), "TotalItems", REG_DWORD, &count, sizeof count);
    // 100 is past the allowed range and is read as an empty menu.
    EXPECT_EQ(common::ReadMenuCount(kSearch), 0u);
    // A damaged count is cut at the last possible item, never walked past it.
    count = 0xffffffffu;
    SetUserValue(kMenu.c_str(), "TotalItems", REG_DWORD, &count, sizeof count);
    // Even with the largest count, item 98 can still be removed.
    EXPECT_EQ(common::RemoveMenuItem(kSearch, 98), 1);

    count = 98;
    SetUserValue(kMenu.c_str(), "TotalItems", REG_DWORD, &count, sizeof count);
    // From 98 items, one more is added at index 98, making 99; a further add is refused, as is any
    // add to slot 40.
    EXPECT_EQ(common::AddMenuItem(kSearch), 98);
    EXPECT_EQ(common::AddMenuItem(kSearch), -1) << "a 100th item would make the menu read as empty";
    EXPECT_EQ(common::ReadMenuCount(kSearch), 99u);
    EXPECT_EQ(common::AddMenuItem(40), -1);
}

TEST_F(KeyAssignments, SaveStoresTypeAndTheKeysOwnTarget) {
    core::KeyTable keys{};
    keys.keys[kSearch].pending = core::kFnWebSite;
    ASSERT_EQ(common::SaveKeyAssignment(keys, kSearch, "News", "http://example.org/"), 1);
    keys.keys[kSearch].pending = core::kFnProgram;
    ASSERT_EQ(common::SaveKeyAssignment(keys, kSearch, "Editor", "notepad.exe"), 1);
    // Saving moves the pending function into active.
    EXPECT_EQ(keys.keys[kSearch].active, core::kFnProgram);

    uint32_t type = 0;
    ASSERT_EQ(common::ReadSettingsDword("Search\\", "Type", &type), 1);
    // The type is that of the last save, the program one.
    EXPECT_EQ(type, 12u);
    char text[255];
    ASSERT_EQ(common::ReadKeyTarget(kSearch, "WebSite\\", "Location", text, sizeof text), 1);
    EXPECT_STREQ(text, "http://example.org/");
    ASSERT_EQ(common::ReadKeyTarget(kSearch, "Program\\", "Name", text, sizeof text), 1);
    EXPECT_STREQ(text, "Editor");

    std::string tooLong(300, 'x');
    keys.keys[kSearch].pending = core::kFnProgram;
    // A 300-character path is refused, the earlier location stays, and slot 15 is refused
    // outright.
    EXPECT_EQ(common::SaveKeyAssignment(keys, kSearch, "Long", tooLong.c_str()), 0);
    ASSERT_EQ(common::ReadKeyTarget(kSearch, "Program\\", "Location", text, sizeof text), 1);
    EXPECT_STREQ(text, "notepad.exe") << "a path that does not fit is not stored cut";
    EXPECT_EQ(common::SaveKeyAssignment(keys, 15, "x", "y"), 0);
}

}  // namespace
