// ADO connections: the text of field values, and failures that keep the connection string to themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <oleauto.h>

#include "desktop/ado_database_win32.h"
#include "desktop/com_ptr.h"
#include "desktop/database_field_text_win32.h"
#include "desktop/ole_values.h"

namespace {

// ---- Field values ----

void SetBstr(VARIANT& value, const wchar_t* text)
{
    // A VT_BSTR variant owns its text and VariantClear frees it, so the text has to be a BSTR of
    // its own and not the literal.
    value.vt = VT_BSTR;
    value.bstrVal = ::SysAllocString(text);
}

// A one-dimensional byte array counted from `lower`.
void SetBytes(VARIANT& value, const std::vector<unsigned char>& bytes, LONG lower = 0)
{
    // The bound is the element count, then the lowest index: two bytes with lower = 1 are elements
    // 1 and 2.
    SAFEARRAYBOUND bound{static_cast<ULONG>(bytes.size()), lower};
    TSafeArray array(::SafeArrayCreate(VT_UI1, 1, &bound));
    ASSERT_TRUE(array);
    void* data = nullptr;
    // A failed ASSERT returns from this function only. The variant's type and array are set last,
    // so until then the value stays as the caller passed it.
    ASSERT_TRUE(SUCCEEDED(::SafeArrayAccessData(array.Get(), &data)));
    // The data pointer is that of the first element whatever the lower bound is, so the copy needs
    // no offset. An empty vector copies nothing.
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(data));
    ::SafeArrayUnaccessData(array.Get());
    value.vt = VT_ARRAY | VT_UI1;
    // The array passes to the variant, which must be its only owner, as VariantClear destroys the
    // array it holds.
    value.parray = array.Release();
}

// One value and its expected text. `make` has to set vt together with the member that vt selects,
// since the reader goes by vt.
struct FieldTextCase {
    const char* name;
    std::function<void(VARIANT&)> make;
    std::string expected;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// FieldTextCase. Failure messages then show the case's name.
void PrintTo(const FieldTextCase& c, std::ostream* out) { *out << c.name; }

std::string TextOf(const FieldTextCase& c)
{
    // Each call fills a variant of its own, so no case sees the type or data of the one before.
    TVariant value;
    c.make(*value.Get());
    return DatabaseFieldText(value.Value());
}

// 45292 is 1 January 2024 as an OLE date; .5 is noon.
constexpr double kNewYear2024 = 45292.0;

class FieldTextTest : public ::testing::TestWithParam<FieldTextCase> {};

TEST_P(FieldTextTest, ReadsTheValueAsAScriptSeesIt) { EXPECT_EQ(TextOf(GetParam()), GetParam().expected); }

// Code page 1252, "M/d/yyyy", "." (the tests' own locale).
INSTANTIATE_TEST_SUITE_P(
    EnglishLocale, FieldTextTest,
    ::testing::Values(
        FieldTextCase{"Null", [](VARIANT& v) { v.vt = VT_NULL; }, ""},
        FieldTextCase{"Empty", [](VARIANT& v) { v.vt = VT_EMPTY; }, ""},
        FieldTextCase{"Integer", [](VARIANT& v) { v.vt = VT_I4; v.lVal = -42; }, "-42"},
        FieldTextCase{"BigInteger", [](VARIANT& v) { v.vt = VT_I8; v.llVal = 9007199254740993LL; }, "9007199254740993"},
        FieldTextCase{"Real", [](VARIANT& v) { v.vt = VT_R8; v.dblVal = 1.5; }, "1.5"},
        FieldTextCase{"TextInTheCodePage", [](VARIANT& v) { SetBstr(v, L"caf\u00e9"); }, "caf\xe9"},
        FieldTextCase{"TextOutsideTheCodePage", [](VARIANT& v) { SetBstr(v, L"a\u0416b"); }, "a?b"},
        FieldTextCase{"EmptyText", [](VARIANT& v) { SetBstr(v, L""); }, ""},
        FieldTextCase{"True", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }, "True"},
        FieldTextCase{"False", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_FALSE; }, "False"},
        FieldTextCase{"Bytes", [](VARIANT& v) { SetBytes(v, {0x00, 0x1f, 0xab, 0xff}); }, "001FABFF"},
        FieldTextCase{"BytesCountedFromOne", [](VARIANT& v) { SetBytes(v, {0x0a, 0xb0}, 1); }, "0AB0"},
        FieldTextCase{"NoBytes", [](VARIANT& v) { SetBytes(v, {}); }, ""},
        FieldTextCase{"Date", [](VARIANT& v) { v.vt = VT_DATE; v.date = kNewYear2024; }, "1/1/2024"},
        FieldTextCase{"DateAndTime", [](VARIANT& v) { v.vt = VT_DATE; v.date = kNewYear2024 + 0.5; },
                      "1/1/2024 12:00:00 PM"}),
    [](const auto& info) { return std::string(info.param.name); });

// Run once more under a German locale (see the build's test list): "," and "d.M.yyyy".
TEST(FieldTextGermanLocale, FollowsTheUsersFormats)
{
    // Only the primary language is compared, so the German of any country runs the test.
    if (PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())) != LANG_GERMAN) GTEST_SKIP() << "needs a German locale";
    // The decimal separator and the date follow the user's locale, but a Boolean stays the English
    // "True".
    const std::vector<FieldTextCase> cases{
        {"Real", [](VARIANT& v) { v.vt = VT_R8; v.dblVal = 1.5; }, "1,5"},
        {"Date", [](VARIANT& v) { v.vt = VT_DATE; v.date = kNewYear2024; }, "1.1.2024"},
        {"True", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }, "True"},
    };
    for (const FieldTextCase& c : cases) EXPECT_EQ(TextOf(c), c.expected) << c.name;
}

// ---- Failures ----

constexpr const char* kFakePassword = "Fake-Pw-7319";

TEST(AdoFailureTest, AProviderThatDoesNotExistFailsWithoutTellingTheConnectionString)
{
    const std::string connectionString =
        std::string("Provider=Kolvex.NoSuchProvider.1;User ID=tester;Password=") + kFakePassword;
    const std::unique_ptr<TScriptDatabase> database = NewAdoDatabase();
    try {
        database->Open(connectionString);
        // FAIL returns from the test, so the checks after the catch run only when Open has thrown
        // a TDatabaseError.
        FAIL() << "opened a provider that does not exist";
    } catch (const TDatabaseError& error) {
        const std::string reason = error.what();
        // An empty reason would pass the password check below without showing anything, so some
        // text is required first.
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find(kFakePassword), std::string::npos) << reason;
    }
    // The failed Open must leave the object usable but unconnected: statements and queries throw
    // the same error type, and Close does nothing worse than return.
    EXPECT_FALSE(database->Connected());
    EXPECT_THROW(database->Execute("SELECT 1"), TDatabaseError);
    EXPECT_THROW(database->OpenQuery("SELECT 1"), TDatabaseError);
    EXPECT_NO_THROW(database->Close());
}

// The same refusals as after a failed Open, here without any call to Open, so they cannot depend
// on state that an attempt leaves behind.
TEST(AdoFailureTest, AConnectionNeverOpenedRefusesStatementsAndQueries)
{
    const std::unique_ptr<TScriptDatabase> database = NewAdoDatabase();
    EXPECT_FALSE(database->Connected());
    EXPECT_THROW(database->Execute("SELECT 1"), TDatabaseError);
    EXPECT_THROW(database->OpenQuery("SELECT 1"), TDatabaseError);
    EXPECT_NO_THROW(database->Close());
}

}  // namespace
