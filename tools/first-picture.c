/* Launch to the first picture, the same way for any program: starts it, then watches the X screen
 * until any pixel is not black, and prints the milliseconds from the start to that moment. The
 * program is then asked to close (SIGTERM) and, if it lingers, ended.
 * Built and used by tools/measure-window; the screen must start black (Xvfb -br).
 *   first-picture TIMEOUT_MS PROGRAM [ARGS...]    prints "N" (ms), or "-" when nothing showed */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* Any pixel of the screen that is not black. */
static int lit(Display* d, Window root, int w, int h) {
    XImage* img = XGetImage(d, root, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!img) return 0;
    int found = 0;
    for (int y = 0; y < h && !found; y += 2)
        for (int x = 0; x < w; x += 2)
            if (XGetPixel(img, x, y) & 0xffffff) { found = 1; break; }
    XDestroyImage(img);
    return found;
}

static void end(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first-picture TIMEOUT_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const double timeout = atof(argv[1]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first-picture: no X display\n");
        return 1;
    }
    Window root = DefaultRootWindow(d);
    const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    if (lit(d, root, w, h)) {
        fprintf(stderr, "first-picture: the screen is not black before the start\n");
        return 1;
    }
    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double shown = -1;
    while (nowMs() - start < timeout) {
        if (lit(d, root, w, h)) {
            shown = nowMs() - start;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "first-picture: %s ended before showing anything\n", argv[2]);
            return 1;
        }
        usleep(1000);
    }
    end(child);
    if (shown < 0) puts("-");
    else printf("%.0f\n", shown);
    return 0;
}
