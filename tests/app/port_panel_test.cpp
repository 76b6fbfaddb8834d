// The port list of the real window following adapters plugged into a fake /dev tree (real ptys
// behind the links), the remembered connection, the busy port named, and the reopen offer.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "event_loop.h"
#include "pane_text.h"
#include "temp_dir.h"
#include "test_program.h"
#include "ui/skin_window.h"

namespace fs = std::filesystem;

namespace {

// master is owned by the fixture and closed in TearDown unless a test has already closed it and
// set it to -1. slave is the path of the pty's device node that the fake /dev links point to.
struct Pty {
  int master = -1;
  std::string slave;
};

// The master is opened nonblocking and with O_NOCTTY, so the test process never takes it as a
// controlling terminal. Any failure returns with slave empty, which Plug reports.
Pty OpenPty() {
  Pty pty;
  pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) return pty;
  pty.slave = ptsname(pty.master);
  return pty;
}

class PortPanelTest : public testing::Test {
 protected:
  // The fake dev and sys directories exist before the window is built and told to watch them.
  void SetUp() override {
    // config.ini beside the program, so that the test never writes the user's own.
    program_.Write("config.ini", "");
    fs::create_directories(Root() + "dev/serial/by-id");
    fs::create_directories(Root() + "sys/class/tty");
    MakeWindow();
  }
  // The window goes before the pty masters are closed, so it never sees its open ports hang up
  // during teardown.
  void TearDown() override {
    window_.reset();
    for (Pty& pty : ptys_) {
      if (pty.master >= 0) close(pty.master);
    }
  }

  std::string Root() { return tree_.Path(); }
  // The previous window is destroyed before the next is built, so only one at a time uses the
  // program folder's config.ini. UseSources then points the port list at the fake tree. Changes in
  // the two watched directories are what make plugged and unplugged adapters show up after
  // pumping.
  void MakeWindow() {
    window_.reset();
    std::string error;
    window_ = MakeTestWindow(program_.Path(), 0, &error);
    ASSERT_TRUE(window_) << error;
    PortSources sources;
    sources.serialById = Root() + "dev/serial/by-id";
    sources.sysClassTty = Root() + "sys/class/tty";
    sources.devDir = Root() + "dev";
    sources.watched = {sources.serialById, sources.devDir};
    window_->device().ports().UseSources(sources);
  }
  // An adapter appears: its USB device in sysfs, its node (a link to a fresh pty) and, when
  // named, its by-id link.
  std::string Plug(const std::string& node, const std::string& byId = "", bool usb = true) {
    // For a USB adapter, sys/class/tty/<node>/device links into sys/devices/usb1. The by-id link
    // is relative: dev/serial/by-id/X pointing to ../../ttyUSB0 resolves to dev/ttyUSB0. The
    // returned /dev path is what the port list shows at the start of an item.
    ptys_.push_back(OpenPty());
    EXPECT_FALSE(ptys_.back().slave.empty());
    if (usb) {
      fs::create_directories(Root() + "sys/devices/usb1/" + node);
      fs::create_directories(Root() + "sys/class/tty/" + node);
      fs::create_directory_symlink(Root() + "sys/devices/usb1/" + node,
                                   Root() + "sys/class/tty/" + node + "/device");
    }
    fs::create_symlink(ptys_.back().slave, Root() + "dev/" + node);
    if (!byId.empty()) fs::create_symlink("../../" + node, Root() + "dev/serial/by-id/" + byId);
    return Root() + "dev/" + node;
  }
  // Only the links and the sysfs class entry go. The pty stays open unless the test closes its
  // master, and the sys/devices directory is left behind.
  void Unplug(const std::string& node, const std::string& byId = "") {
    fs::remove(Root() + "dev/" + node);
    fs::remove_all(Root() + "sys/class/tty/" + node);
    if (!byId.empty()) fs::remove(Root() + "dev/serial/by-id/" + byId);
  }
  ComboControl* Ports() { return window_->form().FindCombo("SerialPort"); }
  std::string Selected() { return window_->form().Find("SerialPort")->Text(); }
  // Items are matched by prefix because an item can carry a description after its path, as the
  // first test's selection shows.
  bool Lists(const std::string& path) {
    for (int i = 0; i < Ports()->ItemCount(); ++i) {
      if (Ports()->ItemText(i).rfind(path, 0) == 0) return true;
    }
    return false;
  }
  void Click(const char* name) { window_->Notify({"click", window_->form().Find(name), 0, 0}); }
  std::string Log() { return PaneText(window_->form().Find("richedit")); }
  // FAIL returns only from this helper, so the calling test goes on with the selection unchanged.
  void Choose(const char* combo, const std::string& text) {
    ComboControl* c = window_->form().FindCombo(combo);
    for (int i = 0; i < c->ItemCount(); ++i) {
      if (c->ItemText(i).rfind(text, 0) == 0) {
        c->SelectItem(i);
        return;
      }
    }
    FAIL() << text << " is not offered by " << combo;
  }

  // The window with the port list dropped down, for the documentation.
  void SaveWithOpenList(const std::string& png, int width, int height) {
    QWidget* top = window_->window();
    top->resize(width, height);
    top->show();
    auto* combo = top->findChild<QComboBox*>("SerialPort");
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    PumpFor(300);
    QPixmap picture = top->grab();
    QWidget* popup = combo->view()->window();
    QPainter painter(&picture);
    painter.drawPixmap(top->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    painter.end();
    combo->hidePopup();
    EXPECT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
  }

  TempDir program_;
  TempDir tree_;
  std::vector<Pty> ptys_;
  std::unique_ptr<CZR350FrameWnd> window_;
};

TEST_F(PortPanelTest, APluggedAdapterIsListedAndSelectedUntilTheUserChoosesOne) {
  const std::string ftdi = Plug("ttyUSB0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  // The list changes only after the watcher's event is handled, so each check waits for it.
  ASSERT_TRUE(PumpUntil([&] { return Lists(ftdi); })) << Log();
  EXPECT_EQ(Selected(), ftdi + " \xE2\x80\x94 FTDI FT232R USB UART A50285BI");
  EXPECT_NE(Log().find("Adapter plugged in: " + ftdi), std::string::npos) << Log();

  // The newest adapter is offered while the user has chosen none.
  const std::string cp2102 = Plug("ttyUSB1", "usb-Silicon_Labs_CP2102_0001-if00-port0");
  ASSERT_TRUE(PumpUntil([&] { return Selected().rfind(cp2102, 0) == 0; })) << Selected();
  // Screenshots are taken only when DTU_SCREENSHOT_DIR is set; otherwise the test skips them.
  if (const char* dir = std::getenv("DTU_SCREENSHOT_DIR")) {
    SaveWithOpenList(std::string(dir) + "/port-list-after-plug.png", 1100, 680);
    SaveWithOpenList(std::string(dir) + "/port-list-after-plug-1920.png", 1920, 1080);
  }

  // Once the user picked one, plugging another leaves the choice alone.
  Choose("SerialPort", ftdi);
  // An adapter without a by-id link is still listed, but it is not selected, because the user has
  // already chosen.
  const std::string acm = Plug("ttyACM0");
  ASSERT_TRUE(PumpUntil([&] { return Lists(acm); }));
  EXPECT_EQ(Selected().rfind(ftdi, 0), 0u) << Selected();

  // Unplugged, it leaves the list; the refresh button still works.
  Unplug("ttyUSB1", "usb-Silicon_Labs_CP2102_0001-if00-port0");
  ASSERT_TRUE(PumpUntil([&] { return !Lists(cp2102); }));
  EXPECT_NE(Log().find("Port gone: " + cp2102), std::string::npos) << Log();
  // The list is checked straight after the click with no pumping, so the refresh has updated it
  // synchronously.
  Click("RefreshPorts");
  EXPECT_TRUE(Lists(acm));
  EXPECT_EQ(Selected().rfind(ftdi, 0), 0u) << Selected();
}

TEST_F(PortPanelTest, AdaptersComeBeforeBuiltInPorts) {
  // A built-in UART: a tty with a device (not USB) and a node.
  fs::create_directories(Root() + "sys/devices/pnp0/00:05");
  // A tty whose device lives outside usb1 and has no by-id link, set up as a built-in UART.
  fs::create_directories(Root() + "sys/class/tty/ttyS0");
  fs::create_directory_symlink(Root() + "sys/devices/pnp0/00:05",
                               Root() + "sys/class/tty/ttyS0/device");
  std::ofstream(Root() + "sys/class/tty/ttyS0/type") << "4\n";
  const std::string builtIn = Plug("ttyS0", "", /*usb=*/false);
  const std::string adapter = Plug("ttyUSB3", "usb-WCH_CH340-if00-port0");
  ASSERT_TRUE(PumpUntil([&] { return Lists(adapter) && Lists(builtIn); }));
  // The adapter sorts first even though it was plugged after the built-in port. The built-in item
  // is just its path, with nothing after it.
  EXPECT_EQ(Ports()->ItemText(0).rfind(adapter, 0), 0u);
  EXPECT_EQ(Ports()->ItemText(1), builtIn);
  EXPECT_EQ(Selected().rfind(adapter, 0), 0u);
}

TEST_F(PortPanelTest, TheLastConnectionIsRestoredAfterARestart) {
  const std::string port = Plug("ttyUSB0", "usb-FTDI_FT232R-if00-port0");
  const std::string other = Plug("ttyUSB1");
  ASSERT_TRUE(PumpUntil([&] { return Lists(port) && Lists(other); }));
  Choose("SerialPort", port);
  // The chosen baud rate and check code must come back along with the port after the window is
  // rebuilt.
  Choose("BaudRate1", "9600");
  Choose("Checkcode", "8E1");
  Click("Open");
  ASSERT_TRUE(window_->session().IsOpen()) << Log();
  Click("Open");

  MakeWindow();
  // The remembered port and settings are read back without pumping, right after the new window is
  // built.
  EXPECT_EQ(Selected().rfind(port, 0), 0u) << Selected();
  EXPECT_EQ(window_->form().Find("BaudRate1")->Text(), "9600");
  EXPECT_EQ(window_->form().Find("Checkcode")->Text(), "8E1");
  EXPECT_NE(program_.Read("config.ini").find("[Port]"), std::string::npos);
}

// Plugged in after another adapter, the same one comes up as ttyUSB1: its by-id link finds it.
TEST_F(PortPanelTest, AnAdapterIsRememberedByItsByIdLinkNotItsNodeName) {
  const std::string byId = "usb-FTDI_FT232R_A1B2-if00-port0";
  const std::string first = Plug("ttyUSB0", byId);
  ASSERT_TRUE(PumpUntil([&] { return Lists(first); }));
  Choose("SerialPort", first);
  Click("Open");
  ASSERT_TRUE(window_->session().IsOpen()) << Log();
  Click("Open");
  // The config stores the by-id name, so the adapter can be found again under another node.
  EXPECT_NE(program_.Read("config.ini").find(byId), std::string::npos)
      << program_.Read("config.ini");
  Unplug("ttyUSB0", byId);

  // The other adapter is the newest, so only the link can lead to the remembered one.
  const std::string again = Plug("ttyUSB1", byId);
  const std::string other = Plug("ttyUSB0", "usb-Prolific_PL2303-if00-port0");
  MakeWindow();
  ASSERT_TRUE(PumpUntil([&] { return Lists(other) && Lists(again); }));
  EXPECT_EQ(Selected().rfind(again, 0), 0u) << Selected();
}

TEST_F(PortPanelTest, AConfigThatCannotBeWrittenIsLoggedOnceAndHarmless) {
  // A folder where config.ini should be: every write fails.
  fs::remove(program_.Path() + "config.ini");
  // A directory in place of config.ini makes every write of the remembered connection fail.
  fs::create_directory(program_.Path() + "config.ini");
  MakeWindow();
  const std::string port = Plug("ttyUSB0");
  ASSERT_TRUE(PumpUntil([&] { return Lists(port); }));
  // The connection is opened twice, so the failure to remember happens twice, but the message must
  // appear only once.
  for (int i = 0; i < 2; ++i) {
    Click("Open");
    ASSERT_TRUE(window_->session().IsOpen()) << Log();
    Click("Open");
  }
  const std::string log = Log();
  const size_t first = log.find("could not be remembered");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("could not be remembered", first + 1), std::string::npos) << log;
}

TEST_F(PortPanelTest, ABusyPortNamesTheProgramHoldingIt) {
  const std::string port = Plug("ttyUSB0");
  ASSERT_TRUE(PumpUntil([&] { return Lists(port); }));
  // This process holds the port, as a terminal program would.
  const int held = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(held, 0);
  // An exclusive lock on the port from this process makes the window's open fail as busy. The
  // descriptor is closed only after the click.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  Click("Open");
  close(held);
  EXPECT_FALSE(window_->session().IsOpen());
  // The expected owner is this test process itself, named by /proc/self/comm and identified by its
  // pid.
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  EXPECT_NE(Log().find(" is held by " + name + " (pid " + std::to_string(getpid()) + ")"),
            std::string::npos)
      << Log();
}

TEST_F(PortPanelTest, AnAdapterPluggedBackIsOfferedForReopening) {
  // The adapter comes back either under a new node with the same by-id link, or under the same
  // node without any link.
  struct Case {
    const char* what;
    const char* byId;
    const char* backAs;
  } cases[] = {
      {"the same by-id link under a new node", "usb-FTDI_FT232R_A50285BI-if00-port0", "ttyUSB1"},
      {"the same node without a by-id link", "", "ttyUSB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh window for each case, so the first case's state does not carry into the second.
    MakeWindow();
    const std::string port = Plug("ttyUSB0", c.byId);
    ASSERT_TRUE(PumpUntil([&] { return Lists(port); }));
    Choose("SerialPort", port);
    Click("Open");
    ASSERT_TRUE(window_->session().IsOpen()) << Log();
    Control* reopen = window_->form().Find("ReopenPort");
    ASSERT_NE(reopen, nullptr);
    EXPECT_FALSE(reopen->IsVisible());

    // Pulled out: the device hangs up, its links go.
    close(ptys_.back().master);
    ptys_.back().master = -1;
    Unplug("ttyUSB0", c.byId);
    ASSERT_TRUE(PumpUntil([&] { return !window_->session().IsOpen(); })) << Log();
    ASSERT_TRUE(PumpUntil([&] { return !Lists(port); }));
    // Once the port is gone, the reopen offer stays hidden until the adapter returns.
    EXPECT_FALSE(reopen->IsVisible());

    const std::string back = Plug(c.backAs, c.byId);
    ASSERT_TRUE(PumpUntil([&] { return reopen->IsVisible(); })) << Log();
    EXPECT_NE(Log().find(back + " is back"), std::string::npos) << Log();
    const char* dir = std::getenv("DTU_SCREENSHOT_DIR");
    // The screenshot is taken only for the by-id case.
    if (dir && c.byId[0] != '\0') {
      window_->window()->resize(1100, 680);
      window_->window()->SaveScreenshot(std::string(dir) + "/port-reopen-offered.png");
    }
    EXPECT_EQ(Selected().rfind(back, 0), 0u) << Selected();

    // Reopening uses the port's new path, for example ttyUSB1 in the first case, and hides the
    // offer again.
    Click("ReopenPort");
    ASSERT_TRUE(window_->session().IsOpen()) << Log();
    EXPECT_EQ(window_->session().PortPath(), back);
    EXPECT_FALSE(reopen->IsVisible());
    Click("Open");
    // Removing the returned adapter's links frees the names for the next case, because
    // create_symlink fails on a path that already exists.
    Unplug(c.backAs, c.byId);
    ASSERT_TRUE(PumpUntil([&] { return !Lists(back); }));
  }
}

}  // namespace
