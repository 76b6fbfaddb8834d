/*
 * Tests the tab strip and page switching on a small test skin. UpdateTabStrip shows, hides and
 * scrolls the tab controls named by a TabTable, SelectPageForOption moves the "switch" tab layout
 * to the page of an option, and PageKindForTag maps a page tag to its class and file. Each
 * TabStripTest case loads skin.xml into a FormState and starts from a default TabTable. ShowOnly
 * changes which entries count as shown before a rebuild. Visibility is read from the controls
 * found by each entry's name, so an entry without a control never appears as visible.
 */
#include "form/tab_strip.h"

#include <gtest/gtest.h>

#include "form/pages.h"
#include "form_state/form_state.h"

namespace {

// A strip 300 pixels wide with eleven tabs of 100 pixels; "GPSTab" has no control.
class TabStripTest : public testing::Test {
 protected:
  // Every case needs the loaded skin, so a failed load stops the case and prints LoadError.
  void SetUp() override { ASSERT_TRUE(window_.Load("skin.xml")) << window_.LoadError(); }

  // The skin must hold a tab layout named "switch"; the result is that layout's page index.
  int CurrentPage() { return window_.FindTabLayout("switch")->CurrentPage(); }
  // Only entries whose name finds a control that is visible are counted, in table order; this is
  // why index 9, which has no control, is never listed.
  std::vector<int> VisibleTabs() {
    std::vector<int> visible;
    for (int i = 0; i < tabs_.size(); ++i) {
      Control* tab = window_.Find(tabs_[i].name);
      if (tab && tab->IsVisible()) visible.push_back(i);
    }
    return visible;
  }
  // Changes the table only: the strip shows the change after the next UpdateTabStrip.
  void ShowOnly(std::initializer_list<int> shown) {
    for (int i = 0; i < tabs_.size(); ++i) tabs_[i].shown = false;
    for (int i : shown) tabs_[i].shown = true;
  }

  CDialogBuilderCallbackEx pages_;
  // The macro and the literal join by adjacent string literal concatenation.
  FormState window_{DTU_TEST_DATA_DIR "/skins/tabs", &pages_, nullptr};
  TabTable tabs_;
};

// Every table index except 9, the entry the skin has no control for.
const std::vector<int> kAllWithControls = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};

}  // namespace

TEST_F(TabStripTest, RebuildShowsTheShownTabsAndChoosesTheFirst) {
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  EXPECT_EQ(VisibleTabs(), kAllWithControls);
  EXPECT_EQ(CurrentPage(), 0);
  EXPECT_TRUE(window_.FindOption("WorkMode")->IsSelected());

  // Tab 9 is shown but has no control, so only 2 and 5 appear. The first visible one, 2, gives
  // page 2 and selects its option "Serial".
  ShowOnly({2, 5, 9});
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  EXPECT_EQ(VisibleTabs(), (std::vector<int>{2, 5}));
  EXPECT_EQ(CurrentPage(), 2);
  EXPECT_TRUE(window_.FindOption("Serial")->IsSelected());
  EXPECT_FALSE(window_.FindOption("WorkMode")->IsSelected());
}

TEST_F(TabStripTest, RebuildWithoutAShownTabHidesEveryTabAndKeepsThePage) {
  window_.FindTabLayout("switch")->SelectPage(4);
  // Tab 9 has no control, so nothing can be shown, and the page selected beforehand (4) stays.
  ShowOnly({9});  // shown, but without a control
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  EXPECT_TRUE(VisibleTabs().empty());
  EXPECT_EQ(CurrentPage(), 4);
}

TEST_F(TabStripTest, ScrollRightCountsAnExactlyFullStripAsFilled) {
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  // The first three tabs fill the strip exactly: the fourth moves into view and the first goes.
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollRight);
  // Each scroll hides the current leftmost visible tab: after one scroll the visible tabs start at
  // 1, after two at 2.
  std::vector<int> expected(kAllWithControls.begin() + 1, kAllWithControls.end());
  EXPECT_EQ(VisibleTabs(), expected);
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollRight);
  expected.erase(expected.begin());
  EXPECT_EQ(VisibleTabs(), expected);
  EXPECT_EQ(CurrentPage(), 0) << "scrolling never changes the page";

  // A rebuild undoes the scrolling.
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  EXPECT_EQ(VisibleTabs(), kAllWithControls);
}

TEST_F(TabStripTest, ScrollRightHidesNothingWhenTheShownTabsFit) {
  // Three 100-pixel tabs fill the 300-pixel strip exactly, so there is nothing to scroll.
  ShowOnly({0, 1, 2});
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollRight);
  EXPECT_EQ(VisibleTabs(), (std::vector<int>{0, 1, 2}));
}

TEST_F(TabStripTest, ScrollLeftRevealsTheNearestShownTabOnly) {
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollRight);
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollRight);
  // After two scrolls right, one scroll left brings back only tab 1, the nearest hidden shown tab,
  // not tab 0 as well.
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollLeft);
  std::vector<int> expected(kAllWithControls.begin() + 1, kAllWithControls.end());
  EXPECT_EQ(VisibleTabs(), expected);
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollLeft);
  EXPECT_EQ(VisibleTabs(), kAllWithControls);
  // The leftmost visible tab is the first shown one: nothing changes.
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollLeft);
  EXPECT_EQ(VisibleTabs(), kAllWithControls);
}

TEST_F(TabStripTest, ScrollLeftStopsAtAShownTabWithoutControl) {
  // Tab 9 is shown but has no control; tab 8 further left has one but stays hidden.
  ShowOnly({8, 9, 10});
  UpdateTabStrip(window_, tabs_, TabStripMode::Rebuild);
  // Tab 8 is hidden by hand so that 10 is the leftmost visible tab. Scrolling left then meets the
  // shown tab 9 first, which has no control to reveal, and tab 8 stays hidden.
  window_.Find("ZigbeeTab")->SetVisible(false);
  UpdateTabStrip(window_, tabs_, TabStripMode::ScrollLeft);
  EXPECT_EQ(VisibleTabs(), (std::vector<int>{10}));
}

TEST_F(TabStripTest, NothingHappensWithoutTheStrip) {
  CDialogBuilderCallbackEx pages;
  FormState bare(DTU_TEST_DATA_DIR "/skins/tabs", &pages, nullptr);
  ASSERT_TRUE(bare.Load("WorkTab.xml"));
  UpdateTabStrip(bare, tabs_, TabStripMode::Rebuild);  // no strip, no switch: no crash either
  SelectPageForOption(bare, tabs_, "Server");
}

TEST_F(TabStripTest, AnOptionBringsThePageOfTheFirstTabContainingItsName) {
  struct Case {
    const char* sender;
    int page;
  };
  // Each sender picks the page of the first tab whose name contains it. The empty string is
  // contained in every name, so it picks page 0.
  const Case cases[] = {{"Server", 1}, {"Mode", 0},       {"", 0},  {"Tab", 0},
                        {"Lora", 7},   {"Operation", 11}, {"IO", 3}};
  for (const Case& c : cases) {
    // Resetting to page 5 before each case makes a match show as a change; a name with no match
    // leaves page 5, as the last check shows.
    window_.FindTabLayout("switch")->SelectPage(5);
    SelectPageForOption(window_, tabs_, c.sender);
    EXPECT_EQ(CurrentPage(), c.page) << '"' << c.sender << '"';
  }
  window_.FindTabLayout("switch")->SelectPage(5);
  SelectPageForOption(window_, tabs_, "nothing like it");
  EXPECT_EQ(CurrentPage(), 5);
}

TEST_F(TabStripTest, SelectingATabOptionBringsItsPage) {
  struct Sink : NotifySink {
    Form* form = nullptr;
    TabTable tabs;
    // Routes each option's "selectchanged" to SelectPageForOption with the option's name, so
    // selecting "Modbus" moves the switch to page 10.
    void Notify(const Notification& n) override {
      if (n.type == "selectchanged") SelectPageForOption(*form, tabs, n.sender->Name());
    }
  } sink;
  CDialogBuilderCallbackEx pages;
  FormState window(DTU_TEST_DATA_DIR "/skins/tabs", &pages, &sink);
  sink.form = &window;
  ASSERT_TRUE(window.Load("skin.xml"));
  window.FindOption("Modbus")->Select(true);
  EXPECT_EQ(window.FindTabLayout("switch")->CurrentPage(), 10);
}

TEST(Pages, TagsChooseTheirClassAndFile) {
  struct Case {
    const char* tag;
    const char* className;
    const char* file;
  };
  // "LoraTab" and "workTab" have no page of their own: they fall back to Child_ManagementTabUI
  // with a file named after the tag.
  const Case cases[] = {
      {"ComputerExamine", "ComputerExamineUI", "ComputerExamine.xml"},
      {"WorkTab", "WorkTabUI", "WorkTab.xml"},
      {"Wireless", "WirelessTabUI", "Wireless.xml"},
      {"ServiceCentre", "ServiceCentreTabUI", "Service Centre.xml"},
      {"SerialPort", "SerialPortTabUI", "Serial port.xml"},
      {"Modbus", "CustomTabUI", "Custom.xml"},
      {"Global_Parameter", "Global_ParameterTabUI", "Global Parameter.xml"},
      {"Equipment_Management", "Equipment_ManagementTabUI", "Equipment Management.xml"},
      {"LoraTab", "Child_ManagementTabUI", "LoraTab.xml"},
      {"workTab", "Child_ManagementTabUI", "workTab.xml"},
  };
  for (const Case& c : cases) {
    PageKind kind = PageKindForTag(c.tag);
    EXPECT_STREQ(kind.className, c.className) << c.tag;
    EXPECT_EQ(kind.fileName, c.file) << c.tag;
  }
}

TEST_F(TabStripTest, PagesHoldTheirFileOrStayEmpty) {
  TabLayoutControl* pages = window_.FindTabLayout("switch");
  // The switch's children are its pages in order, so ChildAt(i) is page i.
  ASSERT_EQ(pages->PageCount(), 12);
  Control* switcher = window_.Find("switch");
  ContainerControl* children = switcher->AsContainer();
  ASSERT_NE(children, nullptr);

  // A known tag with its file.
  Control* work = children->ChildAt(0);
  EXPECT_EQ(work->ClassName(), "WorkTabUI");
  EXPECT_NE(work->FindChild("WorkTabTitle"), nullptr);
  // A tag of no known page, with a file named after it.
  Control* extra = children->ChildAt(3);
  EXPECT_EQ(extra->ClassName(), "Child_ManagementTabUI");
  EXPECT_NE(window_.Find("ExtraEdit"), nullptr);
  // Without a file: an empty page, not an error.
  Control* lora = children->ChildAt(7);
  EXPECT_EQ(lora->ClassName(), "Child_ManagementTabUI");
  EXPECT_EQ(lora->AsContainer()->ChildCount(), 0);
  Control* serial = children->ChildAt(2);
  EXPECT_EQ(serial->ClassName(), "SerialPortTabUI");
  EXPECT_EQ(serial->AsContainer()->ChildCount(), 0);
}
