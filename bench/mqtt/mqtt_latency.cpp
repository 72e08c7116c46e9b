// Command-to-confirmation latency of krtusb-mqtt on a broker, beside the
// broker's own round trip measured the same way in the same run.
//
//   mqtt_latency HOST PORT BASE_TOPIC [COUNT]
//
// Prints "broker MEDIAN P99" and "bridge MEDIAN P99" in milliseconds. The
// commands go out on a connection of their own: the broker would hold a
// message behind its acknowledgement of a command on the same connection.
#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Shared by the main thread, which sets what to wait for, and the listener's network thread, which
// runs the callbacks. The mutex guards every other field.
struct Waiter
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::string topic;
    std::string payload;
    bool seen = false;
    bool subscribed = false;
};

// Runs on the listener's network thread. The data pointer is the Waiter that connected handed to
// mosquitto_new.
void onMessage(mosquitto *, void *data, const mosquitto_message *message)
{
    auto *waiter = static_cast<Waiter *>(data);
    const std::lock_guard lock(waiter->mutex);
    // A retained message is one the broker had stored before the subscription, so it answers no
    // command of this run and would give a false, very short time.
    if (message->retain || waiter->topic != message->topic)
        return;
    // The payload carries its own length and need not end in a zero byte.
    if (std::string(static_cast<const char *>(message->payload), message->payloadlen) == waiter->payload) {
        waiter->seen = true;
        waiter->arrived.notify_all();
    }
}

// One flag serves both subscriptions because main makes them one after the other and clears it
// before each.
void onSubscribe(mosquitto *, void *data, int, int, const int *)
{
    auto *waiter = static_cast<Waiter *>(data);
    const std::lock_guard lock(waiter->mutex);
    waiter->subscribed = true;
    waiter->arrived.notify_all();
}

// Returns a client whose network thread is already running, or ends the process. With a null
// waiter, as for the sender, no callbacks are set.
mosquitto *connected(const char *host, int port, Waiter *waiter)
{
    // A null id makes the library choose one, which requires the clean session, so the two
    // connections do not share an id.
    mosquitto *client = mosquitto_new(nullptr, true, waiter);
    // Without this, small packets could be held back to be merged, and that delay would count as
    // latency.
    mosquitto_int_option(client, MOSQ_OPT_TCP_NODELAY, 1);
    if (waiter) {
        mosquitto_message_callback_set(client, onMessage);
        mosquitto_subscribe_callback_set(client, onSubscribe);
    }
    if (!client || mosquitto_connect(client, host, port, 30) != MOSQ_ERR_SUCCESS
        || mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "mqtt_latency: cannot connect to %s:%d\n", host, port);
        std::exit(1);
    }
    return client;
}

// Milliseconds from each publication to the message awaited.
std::vector<double> measure(mosquitto *sender, Waiter &waiter, const std::string &commandTopic,
                            const std::string &awaitedTopic, int count, bool alternate)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        // Alternating makes each command differ from the one before: with 100 per round, i = 0
        // sends ON and i = 99 sends OFF, so the next round's ON is a change again. The echo sends
        // the number itself.
        const std::string command = alternate ? (i % 2 ? "OFF" : "ON") : std::to_string(i);
        // Held from before the publication until wait_for releases it, so an answer that comes at
        // once cannot be noted before the wait has begun.
        std::unique_lock lock(waiter.mutex);
        waiter.topic = awaitedTopic;
        waiter.payload = command;
        waiter.seen = false;
        const auto start = Clock::now();
        mosquitto_publish(sender, nullptr, commandTopic.c_str(), int(command.size()), command.data(), 1, false);
        // The condition guards against spurious wake-ups. A timeout ends the whole run, so no
        // figures are printed from a partial series.
        if (!waiter.arrived.wait_for(lock, std::chrono::seconds(5), [&] { return waiter.seen; })) {
            std::fprintf(stderr, "mqtt_latency: no %s on %s within 5 s\n", command.c_str(), awaitedTopic.c_str());
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

void print(const char *what, const std::vector<double> &sorted)
{
    const double median = sorted[sorted.size() / 2];
    // For 1000 times this is index 990, the 991st smallest. The list must be sorted.
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    std::printf("%s %.3f %.3f\n", what, median, p99);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: mqtt_latency HOST PORT BASE_TOPIC [COUNT]\n");
        return 2;
    }
    const char *host = argv[1];
    const int port = std::atoi(argv[2]);
    const std::string base = argv[3];
    const int count = argc > 4 ? std::atoi(argv[4]) : 1000;
    mosquitto_lib_init();
    Waiter waiter;
    mosquitto *listener = connected(host, port, &waiter);
    mosquitto *sender = connected(host, port, nullptr);
    const std::string echo = "mqtt-latency/echo";
    const std::string state = base + "/output/3/state";
    for (const std::string &filter : {echo, state}) {
        // Publishing waits for the acknowledgement, since a message sent before the subscription
        // stands would not be delivered to the listener.
        std::unique_lock lock(waiter.mutex);
        waiter.subscribed = false;
        mosquitto_subscribe(listener, nullptr, filter.c_str(), 1);
        waiter.arrived.wait_for(lock, std::chrono::seconds(5), [&] { return waiter.subscribed; });
    }
    // Rounds taken in turn, so that both meet the same machine.
    std::vector<double> broker, bridge;
    for (int round = 0; round < 10; ++round) {
        // The division drops a remainder: a COUNT of 1005 still gives ten rounds of 100.
        const auto b = measure(sender, waiter, echo, echo, count / 10, false);
        const auto c = measure(sender, waiter, base + "/output/3/set", state, count / 10, true);
        broker.insert(broker.end(), b.begin(), b.end());
        bridge.insert(bridge.end(), c.begin(), c.end());
    }
    // Each round came back sorted, but the joined list is not.
    std::sort(broker.begin(), broker.end());
    std::sort(bridge.begin(), bridge.end());
    print("broker", broker);
    print("bridge", bridge);
    for (mosquitto *client : {sender, listener}) {
        mosquitto_disconnect(client);
        // Without force this waits for the network thread to end, which needs the disconnect
        // first. Only then may the client be destroyed.
        mosquitto_loop_stop(client, false);
        mosquitto_destroy(client);
    }
    mosquitto_lib_cleanup();
    return 0;
}
