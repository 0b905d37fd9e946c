#include "server/DisplayName.h"
#include <gtest/gtest.h>

namespace brimoza::server {
namespace {

struct NameCase {
    const char* name;
    std::string given;
    std::string kept;   // empty: refused
};

void PrintTo(const NameCase& given, std::ostream* out) { *out << given.name; }

class CheckingNames : public ::testing::TestWithParam<NameCase> { };

TEST_P(CheckingNames, KeepsPrintableNamesAndRefusesTheRest)
{
    auto checked = CheckName(GetParam().given);
    if (GetParam().kept.empty())
        EXPECT_TRUE(std::holds_alternative<NameProblem>(checked));
    else
        EXPECT_EQ(std::get<std::string>(checked), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(DisplayName, CheckingNames,
    ::testing::Values(NameCase { "Plain", "Ann", "Ann" }, NameCase { "SpacesAroundAreTakenOff", "  Ann Lee ", "Ann Lee" },
        NameCase { "Cyrillic", "Аня", "Аня" }, NameCase { "TwentyFourCharacters", std::string(24, 'x'), std::string(24, 'x') },
        NameCase { "TwentyFourCyrillicCharacters", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ" },
        NameCase { "TwentyFiveCharacters", std::string(25, 'x'), "" }, NameCase { "TenThousandCharacters", std::string(10'000, 'x'), "" },
        NameCase { "Empty", "", "" }, NameCase { "OnlySpaces", "   ", "" }, NameCase { "Newline", "Ann\nLee", "" },
        NameCase { "Nul", std::string("Ann\0Lee", 7), "" }, NameCase { "Escape", "Ann\x1b[31m", "" }, NameCase { "Delete", "Ann\x7f", "" },
        NameCase { "C1Control", "Ann\xc2\x85", "" }, NameCase { "RightToLeftOverride", "Ann\xe2\x80\xae", "" },
        NameCase { "ZeroWidthSpace", "A\xe2\x80\x8bnn", "" }, NameCase { "NotUtf8", "Ann\xff", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayName, NumberedChoicesFitTheLengthByWholeCharacters)
{
    EXPECT_EQ(NumberedName("Ann", 1), "Ann");
    EXPECT_EQ(NumberedName("Ann", 2), "Ann2");
    EXPECT_EQ(NumberedName(std::string(24, 'x'), 10), std::string(22, 'x') + "10");
    // 24 two-byte letters lose one whole letter, never half of one.
    std::string cyrillic;
    for (int i = 0; i < 24; ++i)
        cyrillic += "Ж";
    EXPECT_EQ(NumberedName(cyrillic, 3), cyrillic.substr(0, 46) + "3");
}

TEST(DisplayName, KeysIgnoreAsciiCase)
{
    EXPECT_EQ(NameKey("Ann LEE"), NameKey("ann lee"));
    EXPECT_NE(NameKey("Ann"), NameKey("Anna"));
}

}
}
