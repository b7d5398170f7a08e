#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace qv {

class TQvTabs;

/// The tab strip of the controls library ("QVTabs") as a widget of a layout. Without the library it is an
/// empty widget that has no tabs.
class TTabs : public QWidget {
    Q_OBJECT

public:
    /// `flags` are those of TQvTabs::Create: kTabsFlipped, kTabsVertical.
    explicit TTabs(QWidget* parent = nullptr);

    /// Replaces the tabs by `texts.size()` new ones (1 to 128) with those texts. False for another count.
    bool SetTabs(const QStringList& texts, std::uint32_t flags = 0);
    int Count() const;
    QString Text(int index) const;
    bool SetColors(int index, QColor back, QColor text);

    /// Makes the tab current without emitting tabChosen.
    bool Select(int index);
    int Current() const;

    TQvTabs* Control() const { return control_; }

Q_SIGNALS:
    /// The user made a tab current.
    void tabChosen(int index);

private:
    TQvTabs* control_ = nullptr;
};

}  // namespace qv
