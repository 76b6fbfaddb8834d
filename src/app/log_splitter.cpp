#include "app/log_splitter.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>
#include <cstdlib>

#include "texts/settings.h"

namespace {
constexpr char kSection[] = "Window";
constexpr char kLogHeightKey[] = "LogHeight";
// Drags end in a burst of moves: the place is written once the handle has rested this long.
constexpr int kStoreAfterMs = 400;
// The page's share of the height at least: its size hint is that of a page in a scroll area, and
// a page such as the sensor table shows more rows with more room.
constexpr int kPageSharePercent = 55;
// A remembered height beyond this is not one a screen shows; it is ignored.
constexpr int kLargestLogHeight = 8000;

int ReadLogHeight(const std::string& configPath) {
  if (configPath.empty()) return 0;
  const std::string text = ReadIniString(configPath, kSection, kLogHeightKey, "", 16);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value <= 0 || value > kLargestLogHeight) return 0;
  return static_cast<int>(value);
}
}  // namespace

SplitHeights SplitPageAndLog(int total, int pageNeed, int pageMin, int logMin, int rememberedLog) {
  total = std::max(total, 0);
  int log = rememberedLog > 0 ? rememberedLog : total - std::max(pageNeed, pageMin);
  log = std::min(log, total - pageMin);
  log = std::max(log, std::min(logMin, total));
  log = std::max(log, 0);
  return {total - log, log};
}

LogSplitter::LogSplitter(QSplitter* splitter, std::string configPath)
    : QObject(splitter), splitter_(splitter), configPath_(std::move(configPath)) {
  rememberedLog_ = ReadLogHeight(configPath_);
  storeTimer_.setSingleShot(true);
  storeTimer_.setInterval(kStoreAfterMs);
  connect(&storeTimer_, &QTimer::timeout, this, [this] { Store(); });
  connect(splitter_, &QSplitter::splitterMoved, this, [this] { Moved(); });
  splitter_->installEventFilter(this);
}

LogSplitter::~LogSplitter() {
  if (storeDue_) Store();
}

bool LogSplitter::eventFilter(QObject* watched, QEvent* event) {
  // After the splitter has handled its resize itself, which shares the room by its own rule.
  if (watched == splitter_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    QMetaObject::invokeMethod(
        this, [this] { Lay(); }, Qt::QueuedConnection);
  return QObject::eventFilter(watched, event);
}

void LogSplitter::Lay() {
  if (splitter_->count() != 2) return;
  QWidget* page = splitter_->widget(0);
  QWidget* log = splitter_->widget(1);
  const int total = splitter_->height() - splitter_->handleWidth();
  if (total <= 0) return;
  const int pageNeed = std::max(page->sizeHint().height(), total * kPageSharePercent / 100);
  const SplitHeights heights =
      SplitPageAndLog(total, pageNeed, page->minimumHeight(), log->minimumHeight(), rememberedLog_);
  splitter_->setSizes({heights.page, heights.log});
}

void LogSplitter::Moved() {
  const QList<int> sizes = splitter_->sizes();
  if (sizes.size() != 2 || sizes[1] <= 0) return;
  rememberedLog_ = sizes[1];
  storeDue_ = true;
  storeTimer_.start();
}

void LogSplitter::Store() {
  storeDue_ = false;
  if (configPath_.empty() || rememberedLog_ <= 0) return;
  // A settings file that cannot be written only costs the place at the next start.
  (void)WriteIniString(configPath_, kSection, kLogHeightKey, std::to_string(rememberedLog_));
}
