/* A client forks again and again while its other threads are inside the
 * device calls; each child must be able to make every call and end. Run
 * against the built shared library, as a C client links it. */
#define _GNU_SOURCE
#include "krtusb/krtusb.h"

#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kThreads = 3, kForks = 200, kChildSeconds = 10 };

static atomic_int stop;

static void *callAgainAndAgain(void *arg)
{
    const int bit = (int)(long)arg;
    uint8_t bytes[KRTUSB_DIO_BYTES];
    for (unsigned n = 0; !atomic_load(&stop); ++n) {
        GetDevices();
        DIO_ReadAll(0, bytes);
        DIO_Write1(0, bit, (int32_t)(n & 1));
    }
    return NULL;
}

/* The child's whole life: every call once, each must succeed. */
static int childCalls(void)
{
    uint8_t bytes[KRTUSB_DIO_BYTES];
    uint32_t pid = 0;
    char name[64];
    uint32_t nameSize = sizeof name;
    if (GetDevices() != 1u)
        return 10;
    if (QueryDeviceInfo(0, &pid, &nameSize, name, NULL, NULL) != KRTUSB_OK)
        return 11;
    if (DIO_ReadAll(0, bytes) != KRTUSB_OK)
        return 12;
    if (DIO_Write1(0, 15, -1) != KRTUSB_OK)
        return 13;
    if (KRTUSB_BoardKind() != KRTUSB_KIND_VIRTUAL || !KRTUSB_StatusText(KRTUSB_OK))
        return 14;
    return 0;
}

static double seconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

/* 0 when the child ended well within the deadline; it is killed otherwise. */
static int awaitChild(pid_t child, int round)
{
    const double deadline = seconds() + kChildSeconds;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0) {
            perror("waitpid");
            return 1;
        }
        if (seconds() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            fprintf(stderr, "child of fork %d still blocked in a call after %d s\n", round, kChildSeconds);
            return 1;
        }
        usleep(1000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "child of fork %d failed: %s %d\n", round, WIFEXITED(status) ? "exit status" : "signal",
                WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        return 1;
    }
    return 0;
}

int main(void)
{
    char folder[] = "/tmp/krtusb-fork-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 1;
    }
    char state[sizeof folder + 16];
    snprintf(state, sizeof state, "%s/state", folder);
    setenv("KRTUSB_STATE", state, 1);
    unsetenv("KRTUSB_CONFIG");

    pthread_t threads[kThreads];
    for (long t = 0; t < kThreads; ++t) {
        if (pthread_create(&threads[t], NULL, callAgainAndAgain, (void *)t) != 0) {
            fprintf(stderr, "cannot start a thread\n");
            return 1;
        }
    }
    int failures = 0;
    for (int round = 0; round < kForks && failures < 3; ++round) {
        const pid_t child = fork();
        if (child < 0) {
            perror("fork");
            ++failures;
            break;
        }
        if (child == 0)
            _exit(childCalls());
        failures += awaitChild(child, round);
    }
    atomic_store(&stop, 1);
    for (int t = 0; t < kThreads; ++t)
        pthread_join(threads[t], NULL);
    unlink(state);
    rmdir(folder);
    if (failures)
        fprintf(stderr, "%d forked children could not use the library\n", failures);
    return failures ? 1 : 0;
}
