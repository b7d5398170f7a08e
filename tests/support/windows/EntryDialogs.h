#pragma once

#include "editing/ui/entry/EntryDialog.h"
#include "support/OpenPrompts.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>

namespace qv {

/// Opens the entry for editing as the launcher does, with no question asked back, and shows its dialog,
/// active. The caller gives the edit back with ReleaseEdit once the dialog has gone.
inline std::unique_ptr<TEntryDialog> OpenEntryDialog(TEntry& entry, OpenedEntry& opened,
                                                     const EditRequest& request)
{
    TNoOpenQuestions questions;
    auto opening = OpenForEdit(entry, request, questions);
    EXPECT_TRUE(std::holds_alternative<OpenedEntry>(opening));
    opened = std::get<OpenedEntry>(opening);
    auto dialog = std::make_unique<TEntryDialog>(entry, opened, nullptr);
    ShowActive(*dialog);
    return dialog;
}

/// Clicks the dialog's button and works the window of that name that it opens, made active as the user finds
/// it, with the focus where it opened. The dialog is the active window again afterwards.
inline void WorkSubDialog(QWidget& dialog, const char* button, const char* window,
                          const std::function<void(QDialog&)>& work)
{
    TWhenShown shown(window, [&](QWidget* opened) {
        QApplication::setActiveWindow(opened);
        work(*static_cast<QDialog*>(opened));
    });
    QTest::mouseClick(Find<QPushButton>(dialog, button), Qt::LeftButton);
    EXPECT_TRUE(shown.Ran()) << window;
    QApplication::setActiveWindow(&dialog);
}

}  // namespace qv
