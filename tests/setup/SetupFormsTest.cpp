/*
 * Runs the installer's RunSetup in this process and reads back the label and card forms it leaves
 * in the settings file. The constructor lays out a source directory of one-byte programs and fills
 * request_, Run installs and returns the output, and Forms lists one section. A second Run on the
 * same request_ meets the installation the first one made.
 */
#include "resources/PredefinedForms.h"
#include "setup/Setup.h"
#include "storage/settings/Profile.h"
#include "support/Sandbox.h"

#include <filesystem>
#include <sstream>

namespace qv {
namespace {

/// The installer, run in this process on programs that are only their names.
class SetupForms : public TSandbox {
protected:
    SetupForms()
    {
        std::filesystem::create_directories(Path("built"));
        for (const std::string& name : kRequiredPrograms)
            WriteFile(Path("built/") + name, Bytes{1});
        request_.directory = Path("installed");
        request_.sourceDirectory = Path("built/");
        request_.desktopDirectory = Path("desktop");
    }

    std::string Run()
    {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunSetup(request_, out, err), 0) << err.str();
        return out.str();
    }

    std::vector<std::string> Forms(std::string_view section) const
    {
        TProfile settings(Path("installed/User/QVDESK.INI"));
        settings.SetSection(section);
        std::vector<std::string> forms;
        // Keys run from FORM01 to FORM09, then FORM10 and on, and the first missing number ends
        // the list, so a gap would hide the forms after it.
        for (int number = 1;; ++number) {
            std::string form;
            if (!settings.ReadString((number < 10 ? "FORM0" : "FORM") + std::to_string(number), form))
                return forms;
            forms.push_back(form);
        }
    }

    SetupRequest request_;
};

std::vector<std::string> AsStrings(std::span<const std::string_view> forms)
{
    return {forms.begin(), forms.end()};
}

TEST_F(SetupForms, ANewSystemGetsThePredefinedFormsAndOneWithFormsKeepsItsOwn)
{
    const std::string first = Run();
    EXPECT_EQ(Forms("LABELS"), AsStrings(PredefinedLabelForms()));
    EXPECT_EQ(Forms("ROTARY CARDS"), AsStrings(PredefinedCardForms()));
    EXPECT_THAT(
        first, testing::HasSubstr("Wrote " + std::to_string(PredefinedLabelForms().size()) + " label forms"));

    TProfile settings(Path("installed/User/QVDESK.INI"));
    settings.SetSection("LABELS");
    // With the section deleted and one form written under FORM01, the second Run has to take the
    // labels as the user's own and add none of the predefined ones.
    ASSERT_TRUE(settings.DeleteSection());
    settings.SetSection("LABELS");
    ASSERT_TRUE(settings.WriteString("FORM01", "Ours,L,in,1,2,3,4,0.5,0.25"));
    const std::string again = Run();
    EXPECT_EQ(Forms("LABELS"), (std::vector<std::string>{"Ours,L,in,1,2,3,4,0.5,0.25"}));
    EXPECT_EQ(Forms("ROTARY CARDS"), AsStrings(PredefinedCardForms()));
    EXPECT_THAT(again, testing::HasSubstr("Kept the label forms"));
}

}  // namespace
}  // namespace qv
