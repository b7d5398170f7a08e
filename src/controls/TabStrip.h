#pragma once

#include "controls/Controls.h"

#include <QWidget>

#include <vector>

namespace qv {

/// The tab strip "QVTabs". Its geometry is worked out along the strip and across it, so that one painter
/// serves the horizontal and the vertical strip.
class TTabStrip : public QWidget, public TQvTabs {
    Q_OBJECT

public:
    static constexpr int kArrowLength = 15;  ///< each arrow button of a strip that scrolls
    static constexpr int kTextMargin = 8;    ///< added to the widest text to make the tab width

    explicit TTabStrip(QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    const char* ClassName() const override { return kTabsClassName; }
    TQvTabs* AsTabs() override { return this; }

    bool Create(int count, std::uint32_t flags) override;
    int Count() const override { return static_cast<int>(tabs_.size()); }
    std::uint32_t Flags() const override { return flags_; }
    bool SetText(int index, const QString& text) override;
    QString Text(int index) const override;
    bool SetBackColor(int index, QColor color) override;
    QColor BackColor(int index) const override;
    bool SetTextColor(int index, QColor color) override;
    QColor TextColor(int index) const override;
    void SetBookColor(QColor color) override;
    QColor BookColor() const override;
    bool Select(int index) override;
    int Current() const override { return current_; }
    void SetSelectHandler(SelectHandler handler) override { selected_ = std::move(handler); }
    int TabWidth() const override { return tabWidth_; }
    int FirstShown() const override { return firstShown_; }

    /// How many whole tabs the last paint fitted between the ends; 0 before the first paint.
    int TabsOnScreen() const { return onScreen_; }
    bool Scrolls() const { return onScreen_ < Count(); }

    /// The font of the tab texts: 12 pixels of a plain sans-serif.
    static QFont TabFont();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Tab {
        QColor back{255, 255, 255};
        QColor ink{0, 0, 0};
        QString text;
    };

    bool Vertical() const { return (flags_ & kTabsVertical) != 0; }
    bool Flipped() const { return (flags_ & kTabsFlipped) != 0; }
    int Length() const { return Vertical() ? height() : width(); }
    int Across() const { return Vertical() ? width() : height(); }
    const Tab* TabAt(int index) const;
    void MeasureTabs();
    void ChooseByUser(int index);

    std::vector<Tab> tabs_;
    std::uint32_t flags_ = 0;
    int current_ = 0;
    int tabWidth_ = 0;
    int onScreen_ = 0;
    int firstShown_ = 0;
    QColor book_;  ///< invalid until it is set: then the window's own background shows in the corners
    SelectHandler selected_;
};

}  // namespace qv
