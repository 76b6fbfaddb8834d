// The program's own command line, answered before any window system is touched.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "temp_dir.h"

namespace {

// Outcome of one run: status stays -1 when the program did not end within the wait, becomes -2
// when it ended abnormally (a crash or a fatal signal), and otherwise holds the exit code; out and
// err are filled only after a finished run.
struct Answer {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs dtu-config on a machine without a display.
Answer RunWithoutDisplay(const QStringList& args) {
  // The program inherits the test's environment minus the three variables Qt uses to find or
  // choose a display, so it cannot reach a window system and cannot be pointed at another platform
  // either.
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  program.setProcessEnvironment(env);
  program.start(QString(DTU_BIN_DIR "/dtu-config"), args);
  Answer answer;
  // A run still going after 30 s returns the default Answer, so the caller sees status -1 and
  // empty output instead of blocking forever.
  if (!program.waitForFinished(30000)) return answer;
  // exitCode() only means something after a normal exit, so a crash is mapped to -2; it can then
  // never pass as the 0 or 2 the tests expect.
  answer.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
  answer.out = program.readAllStandardOutput().toStdString();
  answer.err = program.readAllStandardError().toStdString();
  return answer;
}

}  // namespace

// Help and version exit 0 and print to standard output; command-line mistakes exit 2 with the
// reason on standard error, and all of this happens without a display.
TEST(CommandLine, HelpVersionAndMistakesNeedNoDisplay) {
  Answer help = RunWithoutDisplay({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with start position 0 can only match at the very beginning, so this checks that the
  // output starts with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: dtu-config [options]", 0), 0u) << help.out;
  // These are 128 plus SIGHUP (1), SIGINT (2) and SIGTERM (15), the exit codes the signal test
  // below expects.
  EXPECT_NE(help.out.find("129, 130, 143 interrupted"), std::string::npos) << help.out;
  Answer version = RunWithoutDisplay({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "dtu-config 1.9.2\n");
  // dtu-sim runs with the unchanged environment and must report the same version string as
  // dtu-config.
  QProcess sim;
  sim.start(QString(DTU_BIN_DIR "/dtu-sim"), {"--version"});
  ASSERT_TRUE(sim.waitForFinished(10000));
  EXPECT_EQ(sim.exitCode(), 0);
  EXPECT_EQ(sim.readAllStandardOutput().toStdString(), "dtu-sim 1.9.2\n");
  Answer unknown = RunWithoutDisplay({"frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown command \"frobnicate\""), std::string::npos);
  // A language other than those offered is a usage error (2), not a fallback.
  Answer language = RunWithoutDisplay({"--lang", "fr"});
  EXPECT_EQ(language.status, 2);
}

// Every case is refused with exit status 2 and a message containing its `said` fragment, so no
// half-made screenshot is produced.
TEST(CommandLine, AScreenshotNeedsAFileAndAWindowNoSmallerThanTheSkinsMinimum) {
  TempDir dir;
  const QString fifo = QString::fromStdString(dir.Path() + "fifo");
  // The named pipe exists but is not a regular file, like the character device /dev/null below, so
  // the check cannot rest on the path merely existing.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  struct Case {
    QStringList args;
    const char* said;
  };
  // The two size cases fall one pixel short of 1100x680, first in width and then in height, so the
  // minimum itself is the boundary; "big" has no WxH form at all.
  const Case cases[] = {
      {{"--screenshot", ""}, "--screenshot takes"},
      {{"--screenshot", fifo}, "not a regular file"},
      {{"--screenshot", "/dev/null"}, "not a regular file"},
      {{"--screenshot", "x.png", "--size", "1099x680"}, "--size takes"},
      {{"--screenshot", "x.png", "--size", "1100x679"}, "--size takes"},
      {{"--screenshot", "x.png", "--size", "big"}, "--size takes"},
      {{"--screenshot", "x.png", "--new-profile", "zr999"}, "no profile model \"zr999\""},
      {{"--screenshot", "x.png", "--edit", "Server's Ip"}, "--edit takes NAME=VALUE"},
  };
  // Each case is its own process, and a failure prints the arguments that caused it.
  for (const Case& c : cases) {
    const Answer answer = RunWithoutDisplay(c.args);
    EXPECT_EQ(answer.status, 2) << c.args.join(' ').toStdString();
    EXPECT_NE(answer.err.find(c.said), std::string::npos) << answer.err;
  }
}

// "3dio" passes the model check, so the refusal can only come from looking the field name up in
// that model's form.
TEST(CommandLine, AnEditOfAFieldTheFormLacksIsRefused) {
  TempDir dir;
  Answer shot = RunWithoutDisplay({"--screenshot", QString::fromStdString(dir.Path() + "w.png"),
                                   "--new-profile", "3dio", "--edit", "No such field=1"});
  EXPECT_EQ(shot.status, 2);
  EXPECT_NE(shot.err.find("the form has no field \"No such field\""), std::string::npos)
      << shot.err;
}

// With no arguments the window is wanted; without a display this must exit 1 with "no display",
// not 2 (a usage mistake) or -2 (a crash).
TEST(CommandLine, TheWindowWithoutADisplayIsAClearErrorNotACrash) {
  Answer window = RunWithoutDisplay({});
  EXPECT_EQ(window.status, 1);
  EXPECT_NE(window.err.find("no display"), std::string::npos) << window.err;
}

// A screenshot is drawn even without a display, here in the Chinese skin.
TEST(CommandLine, AScreenshotNeedsNoDisplay) {
  TempDir dir;
  const std::string png = dir.Path() + "window.png";
  Answer shot = RunWithoutDisplay({"--screenshot", QString::fromStdString(png), "--lang", "zh"});
  ASSERT_EQ(shot.status, 0) << shot.err;
  const std::string bytes = dir.Read("window.png");
  // The size floor rules out an empty or near-blank file, and bytes 1 to 3 of a PNG signature
  // spell "PNG".
  ASSERT_GT(bytes.size(), 10000u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

namespace {

// The pid of a child of `parent` whose name is `name`, or 0.
pid_t ChildNamed(pid_t parent, const std::string& name) {
  // Every numeric directory in /proc is a process; its stat file is read to find the parent pid
  // and the command name.
  QDir proc("/proc");
  for (const QString& entry : proc.entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    // Non-numeric entries such as "self" are skipped.
    if (!number) continue;
    QFile stat("/proc/" + entry + "/stat");
    // A process can end between the listing and the open, so an unreadable stat is skipped.
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (comm) state ppid ..."
    const QString line = QString::fromUtf8(stat.readAll());
    // The name may itself hold spaces or parentheses, so the last ')' ends it; after ") " come the
    // state and the parent pid. For "4321 (dtu-sim) S 4300 ...", rest[0] is "S" and rest[1] is
    // "4300".
    const qsizetype close = line.lastIndexOf(')');
    const QStringList rest = line.mid(close + 2).split(' ');
    if (rest.size() > 1 && rest[1].toInt() == parent &&
        line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1).toStdString() == name)
      return pid;
  }
  // pid 0 never appears in /proc, so it can mean "none".
  return 0;
}

// Running, and not a zombie.
bool Alive(pid_t pid) {
  // A process that is gone and reaped has no stat file and counts as dead.
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QString line = QString::fromUtf8(stat.readAll());
  // The state letter sits two characters after the last ')'; a zombie keeps its /proc entry until
  // reaped, so "Z" is also reported as dead.
  return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

}  // namespace

// For each signal, the demo is started offscreen with its simulator child; after the signal, the
// demo must exit normally with 128 plus the signal number and must take the simulator down with
// it.
TEST(CommandLine, ASignalEndsTheDemoWithItsSimulatedDevice) {
#ifdef __SANITIZE_THREAD__
  // The thread checker ends a program that starts a thread after it forked while threaded, as
  // the demo does to start its simulator; this test is about signals, not threads.
  GTEST_SKIP() << "the demo's fork is beyond the thread checker";
#endif
  // SCOPED_TRACE labels every failure with the signal number being tried.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window run; config and state go under the temporary
    // directory so the user's own files are never touched.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.Path() + "config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(dir.Path() + "state"));
    program.setProcessEnvironment(env);
    program.start(QString(DTU_BIN_DIR "/dtu-config"), {"--demo"});
    ASSERT_TRUE(program.waitForStarted(10000));
    const pid_t pid = static_cast<pid_t>(program.processId());
    pid_t sim = 0;
    // Up to 500 polls of 20 ms each, about 10 s; waitForFinished serves as a sleep that also
    // returns early if the demo ends.
    for (int i = 0; i < 500 && sim == 0; ++i) {
      sim = ChildNamed(pid, "dtu-sim");
      if (sim == 0) program.waitForFinished(20);
    }
    ASSERT_NE(sim, 0) << "the demo started no simulated device";
    // Let the window start its run.
    program.waitForFinished(500);
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    // Only the demo is signalled, so ending the simulator is left to the demo itself.
    kill(pid, signal);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // NormalExit together with 128 plus the signal means the demo caught the signal and exited
    // itself; SIGTERM (15), for example, must give 143.
    EXPECT_EQ(program.exitCode(), 128 + signal) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(Alive(sim)) << "the simulated device was left running";
    // Stops a simulator that was left behind so it does not outlive the test.
    if (Alive(sim)) kill(sim, SIGKILL);
  }
}
