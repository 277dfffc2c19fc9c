// Tests of the group name rule: empty names, the characters a name may not hold, and the reserved names in any letter case.
#include <string>

#include <gtest/gtest.h>

#include "manager/groups/group_names.h"

namespace {

// Checks GroupNameProblem by sorting its message into a kind of problem and comparing that with a
// table of names. An empty message means that the name is accepted. A second test looks at the
// wording for reserved names, which the kinds leave out.
enum class TProblem { None, Empty, Character, Reserved };

struct NameCase {
    std::string Name;
    TProblem Expected;
};

// Matches the empty-name message whole and the others by a fragment, so their remaining wording
// may change freely. An unknown text is reported as a failure at once, so returning None for it
// cannot let a case pass.
TProblem KindOf(const std::string& message)
{
    if (message.empty()) return TProblem::None;
    if (message == "Please enter a name for this group.") return TProblem::Empty;
    if (message.find("cannot contain") != std::string::npos) return TProblem::Character;
    if (message.find("keeps for itself") != std::string::npos) return TProblem::Reserved;
    ADD_FAILURE() << "unexpected message: " << message;
    return TProblem::None;
}

TEST(GroupNames, RefusesEmptyNamesSeparatorCharactersAndReservedNames)
{
    // The last three names show that a reserved name counts only as a whole: a suffix, a leading
    // blank or absent asterisks make it an ordinary name.
    const NameCase cases[] = {
        {"Work", TProblem::None},
        {"Daily reports (old)", TProblem::None},
        {"", TProblem::Empty},
        {"C:", TProblem::Character},
        {"a\\b", TProblem::Character},
        {"[Work", TProblem::Character},
        {"Work]", TProblem::Character},
        {"one\ttwo", TProblem::Character},
        {"All Macros", TProblem::Reserved},
        {"all macros", TProblem::Reserved},
        {"ALL MACROS", TProblem::Reserved},
        {"***SETTINGS***", TProblem::Reserved},
        {"***Settings***", TProblem::Reserved},
        {"All Macros 2", TProblem::None},
        {" All Macros", TProblem::None},
        {"SETTINGS", TProblem::None},
    };
    for (const NameCase& c : cases) {
        // The quotes make the empty name and the leading blank visible in a failure.
        SCOPED_TRACE("name \"" + c.Name + "\"");
        EXPECT_EQ(KindOf(GroupNameProblem(c.Name)), c.Expected);
    }
}

TEST(GroupNames, TheReservedNameMessageNamesItAsTheProgramWritesIt)
{
    // The typed spelling differs from the reserved one, so a message that merely echoed the input
    // would not match.
    EXPECT_NE(GroupNameProblem("all MACROS").find("\"All Macros\""), std::string::npos);
    EXPECT_NE(GroupNameProblem("***settings***").find("\"***SETTINGS***\""), std::string::npos);
}

} // namespace
