// The browser's C library declares Linux's file watching and event counters but has no
// implementation: the page's files never change under it. These say so (ENOSYS), and the
// content watcher, which is never asked for in a page anyway, reports that it cannot watch.
#include <sys/eventfd.h>
#include <sys/inotify.h>

#include <cerrno>

extern "C" {

int inotify_init1(int) {
    errno = ENOSYS;
    return -1;
}

int inotify_add_watch(int, const char*, uint32_t) {
    errno = ENOSYS;
    return -1;
}

int eventfd(unsigned int, int) {
    errno = ENOSYS;
    return -1;
}

}  // extern "C"
