/*
 * Joins a periodic timer and an inotify watch under one epoll descriptor, so that an event loop
 * has a single thing to wait for. Rearm points the watch at the current file and empties both
 * sources, which keeps the descriptor quiet until the next tick or write.
 */
#include "platform/FileWatch.h"

#include <climits>

#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace qv {
namespace {

bool Include(int events, int source)
{
    epoll_event wanted{.events = EPOLLIN};
    return epoll_ctl(events, EPOLL_CTL_ADD, source, &wanted) == 0;
}

bool StartTimer(int timer, std::chrono::seconds interval)
{
    const itimerspec ticks{.it_interval = {interval.count()}, .it_value = {interval.count()}};
    return timerfd_settime(timer, 0, &ticks, nullptr) == 0;
}

void Drain(int source)
{
    // Room for one event with the longest name, because inotify refuses a read into less than the
    // next event needs.
    char ignored[sizeof(inotify_event) + NAME_MAX + 1];
    while (read(source, ignored, sizeof ignored) > 0)
        continue;
}

}  // namespace

TFileWatch::TFileWatch(std::chrono::seconds interval)
    : events_(epoll_create1(EPOLL_CLOEXEC)),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      writes_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      isTicking_(StartTimer(timer_, interval) && Include(events_, timer_))
{
    // An account has only so many inotify instances. Without one, the timer serves for local writes too.
    Include(events_, writes_);
}

TFileWatch::~TFileWatch()
{
    for (const int descriptor : {events_, timer_, writes_})
        if (descriptor >= 0)
            close(descriptor);
}

void TFileWatch::Rearm(const std::string& path)
{
    // The watch is set before the drains and the caller looks after them, so a write in between is
    // not missed.
    const int watched = inotify_add_watch(writes_, path.c_str(), IN_MODIFY);
    if (watched_ >= 0 && watched_ != watched)
        inotify_rm_watch(writes_, watched_);
    watched_ = watched;
    Drain(timer_);
    Drain(writes_);
}

}  // namespace qv
