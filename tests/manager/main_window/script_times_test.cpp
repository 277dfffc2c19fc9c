// Tests of TScriptTimes over a fake folder: a folder listed once per refill at most, listed again only when its mark moved or it has none, and names found letter case aside.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "manager/main_window/script_times.h"

namespace {

// One folder whose mark and files the test sets, counting its listings.
struct TFakeFolder {
    std::optional<TFolderMark> Mark = TFolderMark{};
    std::vector<TFileWritten> Files;
    int Listings = 0;

    TScriptTimes Times()
    {
        return TScriptTimes({.Mark = [this](const std::string&) { return Mark; },
                             .List = [this](const std::string&) {
                                 ++Listings;
                                 return Files;
                             }});
    }
};

TDateTimeParts At(int32_t minute) { return TDateTimeParts{2026, 12, 17, 9, minute, 0, 0, 4}; }

// The minute of a last write found, the one part the cases set apart.
std::optional<int32_t> MinuteOf(const std::optional<TDateTimeParts>& written)
{
    if (!written) return std::nullopt;
    return written->Minute;
}

struct TRefillCase {
    const char* Description;
    std::optional<TFolderMark> MarkAfter;  // the mark at the second refill
    int Listings;                         // in both refills
    int32_t MinuteSeen;                  // of the script at the second refill
};

TEST(ScriptTimes, AFolderIsListedAgainOnlyWhenItsMarkMovedOrItHasNone)
{
    const TRefillCase cases[] = {
        {"the same mark keeps the listing", TFolderMark{3, 100}, 1, 1},
        {"a notice of a change", TFolderMark{4, 100}, 2, 2},
        {"a new last write of the folder", TFolderMark{3, 101}, 2, 2},
        {"a folder that cannot be watched", std::nullopt, 2, 2},
    };
    for (const TRefillCase& c : cases) {
        SCOPED_TRACE(c.Description);
        TFakeFolder folder{.Mark = TFolderMark{3, 100}, .Files = {{"Backup.scp", At(1)}}};
        TScriptTimes times = folder.Times();
        times.BeginRefill();
        EXPECT_EQ(MinuteOf(times.Written("C:\\Macros", "BACKUP.SCP")), 1) << "letter case aside";
        EXPECT_EQ(MinuteOf(times.Written("C:\\Macros", "Other.scp")), std::nullopt);
        EXPECT_EQ(folder.Listings, 1) << "one listing per refill";

        folder.Files = {{"Backup.scp", At(2)}};
        folder.Mark = c.MarkAfter;
        times.BeginRefill();
        EXPECT_EQ(MinuteOf(times.Written("C:\\Macros", "backup.scp")), c.MinuteSeen);
        EXPECT_EQ(MinuteOf(times.Written("C:\\Macros", "Backup.scp")), c.MinuteSeen);
        EXPECT_EQ(folder.Listings, c.Listings);
    }
}

TEST(ScriptTimes, AScriptGoneFromAChangedFolderHasNoTime)
{
    TFakeFolder folder{.Mark = TFolderMark{0, 1}, .Files = {{"Backup.scp", At(1)}}};
    TScriptTimes times = folder.Times();
    times.BeginRefill();
    ASSERT_TRUE(times.Written("C:\\Macros", "Backup.scp"));
    folder.Files.clear();
    folder.Mark = TFolderMark{1, 1};
    times.BeginRefill();
    EXPECT_EQ(MinuteOf(times.Written("C:\\Macros", "Backup.scp")), std::nullopt);
}

} // namespace
