// The tab strip of the shipped skins in a window on screen: the strip's logic runs on the form,
// the widgets bound to it show it and measure what fits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <string>

#include "form/pages.h"
#include "form/tab_strip.h"
#include "form_state/form_state.h"
#include "ui/skin_window.h"
#include "ui/state_view.h"

namespace {

struct StripCase {
  const char* skin;
  int width;
  int height;
};

std::string StripCaseName(const testing::TestParamInfo<StripCase>& info) {
  return std::string(info.param.skin) + "_" + std::to_string(info.param.width);
}

// The shipped skins in a shown window of a given size.
class RealTabStrip : public testing::TestWithParam<StripCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form_.Load()) << form_.LoadError();
    ASSERT_TRUE(screen_.Load()) << screen_.LoadError();
    std::string error;
    ASSERT_TRUE(view_.Bind(screen_, &error)) << error;
    screen_.resize(GetParam().width, GetParam().height);
    screen_.show();
    Settle();
    UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
    Settle();
  }
  void Settle() { QApplication::processEvents(); }
  Control& Tab(int index) { return *window_.Find(tabs_[index].name); }
  // Wholly on screen: nothing of it is cut off by the strip or the window.
  bool WhollyShown(int index) {
    Control& tab = Tab(index);
    return tab.IsVisible() && tab.ShownWidth() == tab.DeclaredWidth();
  }
  void ScrollRight() {
    UpdateTabStrip(window_, tabs_, TabStripMode::ScrollRight);
    Settle();
  }

  std::string SkinDir() const { return std::string(DTU_SKIN_ROOT) + "/" + GetParam().skin; }

  CDialogBuilderCallbackEx pages_;
  // The strip's logic runs on the form; the widgets bound to it measure what is on screen.
  FormState form_{SkinDir(), &pages_, nullptr};
  StateView view_{form_, nullptr};
  SkinWindow screen_{SkinDir(), &pages_, &view_};
  Form& window_ = form_;
  TabTable tabs_;
};

}  // namespace

TEST_P(RealTabStrip, TheScrollButtonsStayOnScreen) {
  for (const char* button : {"TabLeft", "TabRight"}) {
    Control* control = window_.Find(button);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ShownWidth(), control->DeclaredWidth()) << button;
  }
}

TEST_P(RealTabStrip, EveryShownTabCanBeScrolledIntoView) {
  for (int target = 0; target < tabs_.size(); ++target) {
    UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
    Settle();
    for (int click = 0; click < tabs_.size() && !WhollyShown(target); ++click) ScrollRight();
    EXPECT_TRUE(WhollyShown(target)) << tabs_[target].name;
  }
}

TEST_P(RealTabStrip, ScrollingRightHidesNothingWhenEveryTabFits) {
  bool allFit = true;
  for (int i = 0; i < tabs_.size(); ++i) allFit = allFit && WhollyShown(i);
  ScrollRight();
  for (int i = 0; i < tabs_.size(); ++i) {
    if (allFit) {
      EXPECT_TRUE(Tab(i).IsVisible()) << tabs_[i].name;
    }
  }
  if (GetParam().width >= 1400) {
    EXPECT_TRUE(allFit) << "a wide window shows every tab";
  }
}

// The arrows offer only what there is: none when every tab fits, the right one while a tab lies
// beyond the right edge, the left one once the strip has scrolled.
TEST_P(RealTabStrip, ArrowsAreEnabledOnlyTowardsTabsOutOfView) {
  Control* left = window_.Find("TabLeft");
  Control* right = window_.Find("TabRight");
  ASSERT_TRUE(left && right);
  bool allFit = true;
  for (int i = 0; i < tabs_.size(); ++i) allFit = allFit && WhollyShown(i);
  EXPECT_FALSE(left->IsEnabled());
  EXPECT_EQ(right->IsEnabled(), !allFit);
  if (allFit) return;
  ScrollRight();
  EXPECT_TRUE(left->IsEnabled());
  for (int click = 0; click < tabs_.size() && right->IsEnabled(); ++click) ScrollRight();
  EXPECT_FALSE(right->IsEnabled()) << "the last tab came into view";
  EXPECT_TRUE(WhollyShown(tabs_.size() - 1));
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollLeft);
  Settle();
  EXPECT_TRUE(right->IsEnabled());
}

TEST_P(RealTabStrip, ChoosingATabCutOffAtTheRightBringsItWhollyIntoView) {
  for (int target : {6, 10, 11}) {
    UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
    Settle();
    const std::string option = TabTable::OptionName(tabs_[target].name);
    window_.FindOption(option)->Select(true);
    SelectPageForOption(window_, tabs_, option);
    Settle();
    EXPECT_TRUE(WhollyShown(target)) << tabs_[target].name;
    EXPECT_EQ(window_.FindTabLayout("switch")->CurrentPage(), target);
  }
}

TEST_P(RealTabStrip, TheCurrentTabsBoldCaptionFitsItsTab) {
  for (int i = 0; i < tabs_.size(); ++i) {
    Control* option = window_.Find(TabTable::OptionName(tabs_[i].name));
    auto* shown = WidgetOf<QWidget>(option);
    ASSERT_NE(shown, nullptr);
    QFont bold = shown->font();
    bold.setBold(true);
    const QString caption = QString::fromStdString(option->Text());
    // The tab style's padding is 2 pixels on each side.
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(caption) + 4, Tab(i).DeclaredWidth())
        << tabs_[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealTabStrip,
                         testing::Values(StripCase{"ConifgENRes", 1100, 680},
                                         StripCase{"ConifgENRes", 1920, 1080},
                                         StripCase{"ConifgRes", 1100, 680},
                                         StripCase{"ConifgRes", 1920, 1080}),
                         StripCaseName);
