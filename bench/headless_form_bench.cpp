// The cost of the form for the headless commands that load a file onto it, as whole processes
// timed side by side: "set --file" and "apply --dry-run" (both put the file through the form)
// against "show" (which reads the same file without a form). Each is run ROUNDS times; the
// median wall time and the highest peak memory (max RSS) are printed, and the ratios to show.
//
//   build/bin/headless_form_bench [ROUNDS]     default 15
//
// Aim: set --file at most 0.04 s median and 25 MB.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "sim_process.h"

extern char** environ;

namespace {

struct Cost {
  double medianMs = -1;
  long peakKb = 0;
};

// One run of dtu-config with `args`: its wall time in ms and its peak memory; -1 ms on failure.
double RunOnce(const std::vector<std::string>& args, long* peakKb) {
  std::vector<char*> argv;
  std::string program = DTU_BIN_DIR "/dtu-config";
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "headless_form_bench: %s %s failed\n", program.c_str(), args[0].c_str());
    return -1;
  }
  *peakKb = std::max(*peakKb, usage.ru_maxrss);
  return ms;
}

Cost Measure(const std::vector<std::string>& args, int rounds) {
  Cost cost;
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const double ms = RunOnce(args, &cost.peakKb);
    if (ms < 0) return {};
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  cost.medianMs = times[times.size() / 2];
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  QTemporaryDir dir;
  const std::string profile = dir.filePath("profile.cfg").toStdString();
  long unused = 0;
  if (RunOnce({"new", "--model", "3dio", "-o", profile}, &unused) < 0) return 1;
  SimProcess sim;
  std::string error;
  if (!sim.Start({"--boot-ms", "100", "--no-reboot-on-open"}, &error)) {
    std::fprintf(stderr, "headless_form_bench: %s\n", error.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));

  const Cost show = Measure({"show", profile}, rounds);
  const Cost set = Measure({"set", "--file", profile, "APN=bench.example"}, rounds);
  const Cost apply =
      Measure({"apply", profile, "--dry-run", "--no-backup", "--port", sim.PtyPath()}, rounds);
  if (show.medianMs < 0 || set.medianMs < 0 || apply.medianMs < 0) return 1;
  std::printf("%-16s %10s %10s\n", "command", "median ms", "peak MB");
  auto line = [](const char* name, const Cost& cost) {
    std::printf("%-16s %10.1f %10.1f\n", name, cost.medianMs,
                static_cast<double>(cost.peakKb) / 1024.0);
  };
  line("show", show);
  line("set --file", set);
  line("apply --dry-run", apply);
  std::printf(
      "ratio set --file / show: time %.2f, memory %.2f (aim: set --file <= 40 ms, <= 25 MB)\n",
      set.medianMs / show.medianMs,
      static_cast<double>(set.peakKb) / static_cast<double>(show.peakKb));
  std::printf("ratio apply --dry-run / show: time %.2f, memory %.2f\n",
              apply.medianMs / show.medianMs,
              static_cast<double>(apply.peakKb) / static_cast<double>(show.peakKb));
  return 0;
}
