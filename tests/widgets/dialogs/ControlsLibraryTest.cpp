#include "widgets/controls/ControlsLibrary.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::HasSubstr;

// This program never loads the library, so that its failures can be seen; the progress tests load it.
TEST(ControlsLibrary, SaysWhyItCannotBeLoaded)
{
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {"/nonexistent/libqvctl.so", "cannot load /nonexistent/libqvctl.so"},
        {"libm.so.6", "is not the controls library"},
    };
    for (const auto& [path, why] : cases) {
        const ControlsLoad load = LoadControlsLibrary(path);
        EXPECT_FALSE(load) << path;
        EXPECT_THAT(load.problem, HasSubstr(why));
        EXPECT_EQ(Controls(), nullptr);
    }
}

}  // namespace
}  // namespace qv
