// The splitter between the page and the log: where the user leaves it is kept in config.ini
// (section "Window", the log's height) and taken again at the next start; until the user moves
// it, the page gets the room it needs (at least a little more than half) and the log the rest, so
// a tall window shows a long log rather than an empty page. UI thread only.
#pragma once

#include <QObject>
#include <QTimer>

#include <string>

class QSplitter;

// The heights of the page and the log in a splitter of `total` pixels (handle excluded). With
// `rememberedLog` > 0 the log keeps that height; else the page gets `pageNeed`. Either way the
// page keeps `pageMin` and the log `logMin` where the room allows.
struct SplitHeights {
  int page = 0;
  int log = 0;
};
SplitHeights SplitPageAndLog(int total, int pageNeed, int pageMin, int logMin, int rememberedLog);

class LogSplitter : public QObject {
 public:
  // Follows `splitter` (the page above, the log below) and keeps its place in `configPath`.
  LogSplitter(QSplitter* splitter, std::string configPath);
  ~LogSplitter() override;
  LogSplitter(const LogSplitter&) = delete;
  LogSplitter& operator=(const LogSplitter&) = delete;

  // The log's height the user left, 0 when not moved (here or in an earlier run).
  int RememberedLogHeight() const { return rememberedLog_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Moved();
  void Store();
  void Lay();

  QSplitter* splitter_;
  std::string configPath_;
  int rememberedLog_ = 0;
  bool storeDue_ = false;
  QTimer storeTimer_;
};
