#pragma once

#include "search/ViewSearch.h"
#include "search/ui/SearchDialogs.h"
#include "search/ui/SearchForms.h"
#include "support/OpenDatabase.h"

#include <gtest/gtest.h>

namespace qv::test {

/// A view's search with nothing in it, run with the real dialogs. No word searched for before the test is
/// remembered, nor after it.
class TViewSearchTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        gLastKeyword.clear();
        ASSERT_TRUE(search_.Clear());
    }
    void TearDown() override { gLastKeyword.clear(); }

    TDialogSearchPrompts prompts_{nullptr, session_};
    TViewSearch search_{session_};
};

}  // namespace qv::test
