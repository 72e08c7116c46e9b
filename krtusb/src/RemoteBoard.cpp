/*
 * Serves one remote board from state that arrives over MQTT: a network thread drives the client,
 * whose callbacks store what the bridge publishes, and callers read that store or wait for it to
 * change. Both sides share it under m_mutex, and m_changed wakes waiting callers after each
 * message, login or lost connection. Reads need a live state; a write also needs a clock sample,
 * from which it sets a deadline in the bridge's clock before waiting for the answer and the
 * matching state topic. Client setup must end before the thread starts, and the thread must end
 * before the client is destroyed.
 */
#include "RemoteBoard.h"

#include "BoardError.h"
#include "Device.h"
#include "MqttLibrary.h"
#include "NumberText.h"
#include "UniqueFd.h"
#include "krtusb/krtusb.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace krtusb {

namespace {

using remote::kQos;
// Questions and commands go at QoS 0: one lost with its connection is
// simply not confirmed (never carried out late), and the broker has no
// acknowledgement to send first, which Nagle's algorithm on its side would
// make the state and the reply wait behind until this end's delayed ACK.
constexpr int kCommandQos = 0;
// Bounds one idle pass of the network loop, and so how long run() can take to see m_finishing
// while connected.
constexpr int kLoopTimeoutMs = 100;
// What the network may add to the bridge's period before the received
// state counts as stale.
constexpr auto kNetworkAllowance = std::chrono::milliseconds(500);
// Before its deadline, the bridge still reads the board and publishes the
// state: that must end before the caller's timeout.
constexpr int64_t kDeadlineMarginUs = 300000;
// A clock answer that took longer than this is too vague to set deadlines.
constexpr int64_t kVaguestClockUs = 500000;
// Clocks of two hosts drift: at 100 parts per million, 30 s adds 3 ms of error. Past this age a
// write asks again, and a less certain sample may replace the old one.
constexpr int64_t kClockRefreshUs = 30000000;
// A question without an answer is asked again after this.
constexpr int64_t kClockRetryUs = 250000;
// In bytes. The buffer is one byte longer, so that a line over the limit can be told from one that
// just fits.
constexpr std::size_t kLongestPassword = 4096;
// The bridge's longest period, 3600 s.
constexpr uint32_t kLongestPeriodMs = 3600000;

using Clock = std::chrono::steady_clock;

// Sixteen lower-case letters and digits meet isToken(). The token names this object's own reply
// topic, which keeps its answers apart from those to other clients.
std::string newToken()
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device source;
    std::string token;
    for (int i = 0; i < 16; ++i)
        token += digits[source() % 36];
    return token;
}

const MqttLibrary &mqtt() { return MqttLibrary::instance(); }

// For MOSQ_ERR_ERRNO the text comes from errno, so nothing that may overwrite errno belongs
// between the failing call and this one.
std::string reason(int code) { return code == MOSQ_ERR_ERRNO ? std::strerror(errno) : mqtt().strerror(code); }

// The first line of a file only its owner may read.
std::string readPassword(const std::string &path)
{
    // O_NOFOLLOW refuses a symbolic link as the last path component. O_NONBLOCK keeps the open
    // from hanging on a FIFO without a writer; the file type check below then rejects it. fstat()
    // looks at the opened file itself, so the checks and the read concern the same file.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
        throw std::runtime_error("password_file " + path + " cannot be read: " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("password_file " + path + " is not a regular file");
    // Mode 0640 fails here on its group read bit; 0600 passes.
    if (info.st_mode & (S_IRGRP | S_IROTH))
        throw std::runtime_error("password_file " + path
                                 + " can be read by other users; make it yours alone with: chmod 600 " + path);
    std::string text(kLongestPassword + 1, '\0');
    const ssize_t n = ::read(fd.get(), text.data(), text.size());
    if (n < 0)
        throw std::runtime_error("password_file " + path + " cannot be read: " + std::strerror(errno));
    text.resize(static_cast<std::size_t>(n));
    // Without a line end the search gives npos and the whole text stays. A line of exactly 4096
    // characters passes; 4097 fill the buffer and are refused below.
    text = text.substr(0, text.find_first_of("\r\n"));
    if (text.size() > kLongestPassword)
        throw std::runtime_error("password_file " + path + " holds more than 4096 characters on its first line");
    return text;
}

// Accepts one spelling per channel: "7" and "12", but not "07" or "16". For "12" the sum is 10 +
// '2' - '0' = 12, so a result is always within 0 to 15 and can be used as a shift count.
std::optional<int> channelOf(std::string_view number)
{
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9')
        return number[0] - '0';
    if (number.size() == 2 && number[0] == '1' && number[1] >= '0' && number[1] <= '5')
        return 10 + number[1] - '0';
    return std::nullopt;
}

} // namespace

// A setup failure does not leave the constructor: its text stays in m_setupProblem, no thread
// starts, and calls that need the board throw KRTUSB_ERR_CONFIG with that text.
RemoteBoard::RemoteBoard(int32_t index, RemoteSettings settings)
    : m_index(index), m_settings(std::move(settings)), m_token(newToken()), m_created(Clock::now())
{
    try {
        setUp();
    } catch (const std::exception &e) {
        m_setupProblem = e.what();
        note(m_setupProblem, true);
        return;
    }
    // Comes last because run() uses the client and the members at once. Until here nothing else
    // touches them, so setUp() needs no lock.
    m_thread = std::thread(&RemoteBoard::run, this);
}

// The join precedes destroy() because the thread calls the library on m_client until run()
// returns. After a failed setup there is no thread to join, but a client may still exist and is
// released here.
RemoteBoard::~RemoteBoard()
{
    m_finishing = true;
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_client)
        mqtt().destroy(m_client);
}

// Parses as make() does and drops the result, so the words are judged by the same rules without a
// board being made.
void RemoteBoard::check(const std::vector<std::string> &words) { RemoteSettings::parse(words); }

std::unique_ptr<Backend> RemoteBoard::make(int32_t index, const std::vector<std::string> &words)
{
    return std::make_unique<RemoteBoard>(index, RemoteSettings::parse(words));
}

std::string RemoteBoard::deviceText() const
{
    return "remote device " + std::to_string(m_index) + " (" + m_settings.url() + ")";
}

// Runs in the constructor, before any connection. It reports failure by throwing; a client already
// made then stays in m_client for the destructor.
void RemoteBoard::setUp()
{
    // A null id lets the library choose one. The clean session means the broker keeps no
    // subscriptions between connections, so onConnect() makes them each time. The last argument
    // comes back to the callbacks as self.
    m_client = mqtt().newClient(nullptr, true, this);
    if (!m_client)
        throw std::runtime_error("cannot make an MQTT client: out of memory");
    // The loop runs on m_thread while callers publish from their own threads, so the library has
    // to lock its client.
    mqtt().threadedSet(m_client, true);
    mqtt().intOption(m_client, MOSQ_OPT_TCP_NODELAY, 1);
    mqtt().connectCallbackSet(
        m_client, [](mosquitto *, void *self, int code) { static_cast<RemoteBoard *>(self)->onConnect(code); });
    mqtt().messageCallbackSet(m_client, [](mosquitto *, void *self, const mosquitto_message *message) {
        static_cast<RemoteBoard *>(self)->onMessage(*message);
    });
    // TLS failures are told in detail only to the log callback.
    mqtt().logCallbackSet(m_client, [](mosquitto *, void *self, int level, const char *text) {
        // The level is tested before locking because askClock() and writeOutput() publish with
        // m_mutex held. The mutex is not recursive, so a debug line logged during such a publish
        // must not try to take it.
        if (level & MOSQ_LOG_ERR) {
            auto *board = static_cast<RemoteBoard *>(self);
            const std::lock_guard guard(board->m_mutex);
            board->m_libraryError = text;
        }
    });
    if (!m_settings.user.empty()) {
        const std::string password =
            m_settings.passwordFile.empty() ? std::string() : readPassword(m_settings.passwordFile);
        // A null password means that the login carries the user name alone.
        mqtt().usernamePwSet(m_client, m_settings.user.c_str(),
                             m_settings.passwordFile.empty() ? nullptr : password.c_str());
    }
    if (m_settings.tls) {
        const auto orNull = [](const std::string &text) { return text.empty() ? nullptr : text.c_str(); };
        // The library needs a CA file or a CA directory, so the system's directory stands in when
        // no file is set. Null leaves a certificate or key out.
        const int code =
            mqtt().tlsSet(m_client, orNull(m_settings.caFile), m_settings.caFile.empty() ? "/etc/ssl/certs" : nullptr,
                          orNull(m_settings.certFile), orNull(m_settings.keyFile), nullptr);
        if (code != MOSQ_ERR_SUCCESS)
            throw std::runtime_error("TLS files cannot be used (cafile, certfile, keyfile): " + reason(code));
    }
}

// Comparing with the last text told keeps retries quiet: a broker that stays down with the same
// error gives one line, not one per attempt. m_noted is never emptied again, so after the first
// trouble good news is printed too.
void RemoteBoard::note(const std::string &state, bool trouble)
{
    // Called with m_mutex held or before the thread starts. A program that
    // finds the board well says nothing; what follows trouble is told.
    if (state == m_noted || (!trouble && m_noted.empty()))
        return;
    m_noted = state;
    std::fprintf(stderr, "libkrtusb: %s: %s\n", deviceText().c_str(), state.c_str());
}

// Each pass is one connection: connect, loop until an error, record why, wait. The callbacks run
// inside loop() on this thread and take m_mutex, so it must not be held across that call. Failed
// attempts wait 1, 2, 4, 8, 16, 32 and then 60 s.
void RemoteBoard::run()
{
    int delay = remote::kFirstRetrySeconds;
    while (!m_finishing) {
        {
            // Cleared for each attempt, so that an old refusal or library error is not given as
            // the reason for a new failure.
            const std::lock_guard guard(m_mutex);
            m_acceptedThisTime = false;
            m_libraryError.clear();
            m_refusal.clear();
        }
        // Success here does not yet mean a login: the broker's verdict reaches onConnect() during
        // loop(), which is why m_acceptedThisTime is kept separately.
        int code = mqtt().connect(m_client, m_settings.host.c_str(), m_settings.port, remote::kKeepAliveSeconds);
        while (code == MOSQ_ERR_SUCCESS && !m_finishing)
            code = mqtt().loop(m_client, kLoopTimeoutMs, 1);
        // An intended end is not a lost connection, so it skips connectionEnded() and its log
        // line.
        if (m_finishing)
            break;
        bool accepted = false;
        {
            const std::lock_guard guard(m_mutex);
            accepted = m_acceptedThisTime;
        }
        // A session that was accepted starts the back-off afresh, so its loss is followed by a
        // wait of 1 s.
        if (accepted)
            delay = remote::kFirstRetrySeconds;
        connectionEnded(code, accepted);
        std::unique_lock lock(m_mutex);
        // Messages and callers share this condition variable; the predicate lets only m_finishing
        // cut the wait short.
        m_changed.wait_for(lock, std::chrono::seconds(delay), [this] { return m_finishing.load(); });
        delay = std::min(delay * 2, remote::kLongestRetrySeconds);
    }
    mqtt().disconnect(m_client);
}

// Picks the most specific reason there is: the broker's refusal, then the library's error text,
// then the bare code.
void RemoteBoard::connectionEnded(int code, bool accepted)
{
    const std::lock_guard guard(m_mutex);
    std::string why = !m_refusal.empty() ? "the broker refused the login: " + m_refusal
        : !m_libraryError.empty()        ? reason(code) + " (" + m_libraryError + ")"
                                         : reason(code);
    m_problem = (accepted ? "connection to the broker lost: " : "cannot connect to the broker: ") + why;
    m_connected = false;
    m_attemptEnded = true;
    // Whatever changed while disconnected was missed, so availability, channel states and the
    // clock offset must be learned anew. The identity and the last words stay, which lets
    // details() still show them.
    m_online.reset();
    m_unknownStates = 0xFFFFFFFF;
    m_clock.reset();
    m_clockAsked = 0;
    note(m_problem + "; trying again with back-off up to " + std::to_string(remote::kLongestRetrySeconds) + " s", true);
    m_changed.notify_all();
}

// Runs on the network thread, inside loop(). A refusal only stores its text here; loop() then
// fails and connectionEnded() reports it.
void RemoteBoard::onConnect(int code)
{
    if (code != 0) {
        const std::lock_guard guard(m_mutex);
        m_refusal = mqtt().connackString(code);
        return;
    }
    const std::string base = m_settings.base;
    // Subscribing comes before m_connected is set. Questions and commands wait for that flag, so
    // the reply topic is subscribed before anything is sent that could be answered on it.
    for (const std::string &filter :
         {base + "/availability", base + "/info", base + "/output/+/state", base + "/input/+/state",
          base + std::string(remote::kAlive), base + std::string(remote::kReply) + m_token})
        mqtt().subscribe(m_client, nullptr, filter.c_str(), kQos);
    const std::lock_guard guard(m_mutex);
    m_acceptedThisTime = true;
    m_connected = true;
    m_problem = "waiting for the bridge's state";
    note("connected to the broker", false);
    askClock();
    m_changed.notify_all();
}

// With base "a/b", topic "a/b/info" becomes "/info", while "a/bc/info" fails the slash test. The
// size test comes first and keeps that index within the topic.
void RemoteBoard::onMessage(const mosquitto_message &message)
{
    const std::string_view topic(message.topic);
    if (topic.size() <= m_settings.base.size() + 1 || !topic.starts_with(m_settings.base)
        || topic[m_settings.base.size()] != '/')
        return;
    const std::string_view payload(static_cast<const char *>(message.payload),
                                   static_cast<std::size_t>(std::max(0, message.payloadlen)));
    const std::lock_guard guard(m_mutex);
    // Anything the bridge publishes now, rather than what the broker kept
    // from before, shows that it is running.
    if (!message.retain)
        m_lastAlive = Clock::now();
    received(topic.substr(m_settings.base.size()), payload);
    m_changed.notify_all();
}

// Called with m_mutex held. Text that cannot be used leaves the earlier value in place, except for
// availability, where anything but "online" counts as offline.
void RemoteBoard::received(std::string_view level, std::string_view payload)
{
    if (level == "/availability") {
        m_online = payload == "online";
        note(*m_online ? "the bridge says the board is online" : "the bridge says the board is offline", !*m_online);
        // A bridge that has just come may have missed an earlier question.
        if (*m_online && !m_clock)
            askClock();
    } else if (level == "/info") {
        const auto name = remote::infoValue(payload, "name");
        const auto productId = remote::infoValue(payload, "productId");
        const auto boardId = remote::infoValue(payload, "boardId");
        // infoValue() gives quoted and bare values alike as text, so the product ID may be
        // published either way, in decimal or with 0x.
        const auto pid = productId ? parseUnsigned(*productId, 0xFFFFFFFFu) : std::nullopt;
        // What callers are promised of a name and a serial number holds here too.
        if (name && pid && boardId && !findNameProblem(*name) && !findSerialProblem(*boardId))
            m_identity = Identity{*pid, *name, *boardId};
    } else if (level == remote::kAlive) {
        if (!m_clock)
            askClock();
        // Zero or an unreadable period keeps the previous one, at first 1000 ms. The upper limit
        // also makes the value fit an int.
        if (const auto period = parseUnsigned(payload, kLongestPeriodMs); period && *period > 0)
            m_periodMs = static_cast<int>(*period);
    } else if (level.starts_with(remote::kReply)) {
        if (const auto reply = remote::parseReply(payload))
            replied(*reply);
    } else if (level.ends_with("/state") && (level.starts_with("/output/") || level.starts_with("/input/"))) {
        const bool output = level.starts_with("/output/");
        // In "/output/12/state", 16 characters long, the number starts at 8 and has 16 - 8 - 6 = 2
        // characters. In "/output/state" the length wraps around, and channelOf() rejects the
        // resulting "state".
        const std::string_view number = level.substr(output ? 8 : 7, level.size() - (output ? 8 : 7) - 6);
        const auto channel = channelOf(number);
        if (!channel || (payload != "ON" && payload != "OFF"))
            return;
        const uint16_t bit = static_cast<uint16_t>(1u << *channel);
        // An output that is ON is energized: bit 0.
        const bool set = output ? payload == "OFF" : payload == "ON";
        uint16_t &word = output ? m_outputs : m_inputs;
        // Output 3 going ON turns 0xFFFF into 0xFFF7; input 3 going ON sets 0x0008.
        word = set ? word | bit : word & ~bit;
        // Output 3 clears bit 3 and input 3 clears bit 19. The board is not live until all 32 bits
        // are clear.
        m_unknownStates &= ~(1u << (*channel + (output ? 0 : 16)));
    }
}

void RemoteBoard::replied(const remote::Reply &reply)
{
    if (reply.kind != remote::Reply::Kind::Clock) {
        // Only a command still waited for: a late answer is dropped.
        if (const auto pending = m_replies.find(reply.sequence); pending != m_replies.end())
            pending->second = reply;
        return;
    }
    // With no question out there is no start time to measure a round trip from, so a repeated
    // answer is dropped.
    if (m_clockAsked == 0)
        return;
    const int64_t now = remote::monotonicMicroseconds();
    // Takes the bridge to have read its clock midway. Asked at 1000000 and answered at 1004000
    // with clock 9002000, the offset is 9002000 - 1002000 = 8000000 and the uncertainty 2001. The
    // added 1 covers the half lost in integer division.
    const int64_t uncertainty = (now - m_clockAsked) / 2 + 1;
    const ClockSample sample{reply.clock - (m_clockAsked + now) / 2, uncertainty, now};
    m_clockAsked = 0;
    // A more exact sample replaces the present one, which otherwise stays until it is more than 30
    // s old.
    if (uncertainty <= kVaguestClockUs
        && (!m_clock || uncertainty <= m_clock->uncertainty || now - m_clock->taken > kClockRefreshUs))
        m_clock = sample;
}

void RemoteBoard::askClock()
{
    // Called with m_mutex held.
    if (!m_connected || (m_clockAsked != 0 && remote::monotonicMicroseconds() - m_clockAsked < kClockRetryUs))
        return;
    // Taken before publishing, so the time spent sending counts as uncertainty. A repeated
    // question overwrites it. The payload is the token, which tells the bridge where to answer.
    m_clockAsked = remote::monotonicMicroseconds();
    const std::string topic = m_settings.base + std::string(remote::kClock);
    mqtt().publish(m_client, nullptr, topic.c_str(), static_cast<int>(m_token.size()), m_token.data(), kCommandQos,
                   false);
}

// Needs m_mutex held. Tests run from the setup outwards to the bridge, so the first match names
// the nearest cause.
std::optional<std::string> RemoteBoard::whyNotLive() const
{
    if (!m_setupProblem.empty())
        return m_setupProblem;
    if (!m_connected)
        return m_problem;
    if (m_online && !*m_online)
        return std::string("the bridge says the board is offline");
    if (!m_online || !m_identity || m_unknownStates != 0)
        return std::string("the bridge has not published the board's state (is it running?)");
    // With a period of 1000 ms the state goes stale after 1500 ms without a fresh message.
    // Retained messages do not count, so m_lastAlive may still be unset although all channels are
    // known.
    const auto silence = Clock::now() - m_lastAlive;
    if (silence > std::chrono::milliseconds(m_periodMs) + kNetworkAllowance)
        return m_lastAlive == Clock::time_point{} ? std::string("no word from the bridge yet")
                                                  : "no word from the bridge for "
                + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(silence).count())
                + " ms (stopped, or its host unreachable)";
    return std::nullopt;
}

// The limit counts from the board's creation, not from the call: a call 1.5 s into its life waits
// at most 0.5 s, and later ones do not wait. Returning does not mean live, so callers ask
// whyNotLive() afterwards.
void RemoteBoard::waitForFirstWord(std::unique_lock<std::mutex> &lock)
{
    // Known to be down (a failed attempt, the bridge's own "offline"): no wait.
    m_changed.wait_until(lock, m_created + kFirstWordWait, [this] {
        return !whyNotLive() || !m_setupProblem.empty() || m_attemptEnded || (m_online && !*m_online);
    });
}

// The lock is held again on return, so what the caller reads next is the same state that was found
// live.
void RemoteBoard::requireLive(std::unique_lock<std::mutex> &lock)
{
    waitForFirstWord(lock);
    if (const auto why = whyNotLive())
        throw BoardError(m_setupProblem.empty() ? KRTUSB_ERR_OFFLINE : KRTUSB_ERR_CONFIG, deviceText() + ": " + *why);
}

// A board that is not live is reported as absent instead of as an error.
uint32_t RemoteBoard::attachedMask()
{
    std::unique_lock lock(m_mutex);
    waitForFirstWord(lock);
    return whyNotLive() ? 0 : 1u << m_index;
}

Identity RemoteBoard::identify(int32_t)
{
    std::unique_lock lock(m_mutex);
    requireLive(lock);
    // requireLive() has made sure that the identity is present.
    return *m_identity;
}

// Low byte first, outputs before inputs: outputs 0xFFF7 and inputs 0x0102 give F7 FF 02 01.
std::array<uint8_t, 4> RemoteBoard::readAll(int32_t)
{
    std::unique_lock lock(m_mutex);
    requireLive(lock);
    return {static_cast<uint8_t>(m_outputs), static_cast<uint8_t>(m_outputs >> 8), static_cast<uint8_t>(m_inputs),
            static_cast<uint8_t>(m_inputs >> 8)};
}

// The time limit is fixed before the lock is taken, so waiting for the first word and for the
// clock uses up the same 2 s as the confirmation. A true level means bit 1, de-energized.
void RemoteBoard::writeOutput(int32_t, int32_t output, bool level)
{
    if (output < 0 || output >= KRTUSB_OUTPUT_COUNT)
        throw BoardError(KRTUSB_ERR_BAD_CHANNEL, "output " + std::to_string(output) + " is out of range (0 to 15)");
    const auto timeout = Clock::now() + kConfirmTimeout;
    std::unique_lock lock(m_mutex);
    requireLive(lock);
    const auto timedOut = [&](const std::string &what) {
        return BoardError(KRTUSB_ERR_TIMEOUT,
                          deviceText() + ": " + what + " within 2 s; output " + std::to_string(output)
                              + " was not switched");
    };
    // Does not wait: this command still uses the old sample, and the answer serves later ones.
    if (m_clock && remote::monotonicMicroseconds() - m_clock->taken > kClockRefreshUs)
        askClock();
    // Asked again now and then: a question can miss a bridge that is
    // (re)connecting.
    while (!m_clock && m_connected && Clock::now() < timeout) {
        askClock();
        m_changed.wait_until(lock, std::min(timeout, Clock::now() + std::chrono::microseconds(kClockRetryUs)),
                             [this] { return m_clock.has_value() || !m_connected; });
    }
    if (!m_clock)
        throw timedOut("the bridge did not answer the clock question");
    // With this host's clock at 10000000, offset 8000000, 1900000 left and uncertainty 2001, the
    // deadline is 19597999. If less is left than the margin and the uncertainty, it has already
    // passed and the bridge drops the command.
    const int64_t left = std::chrono::duration_cast<std::chrono::microseconds>(timeout - Clock::now()).count();
    const remote::SetRequest request{m_token, ++m_sequence, output, level,
                                     remote::monotonicMicroseconds() + m_clock->offset + left - m_clock->uncertainty
                                         - kDeadlineMarginUs};
    const std::string payload = remote::formatSet(request);
    const std::string topic = m_settings.base + std::string(remote::kSet);
    const int code = mqtt().publish(m_client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                                    kCommandQos, false);
    // Success only means that the library took the message. No entry is in m_replies yet, so this
    // throw leaves nothing behind.
    if (code != MOSQ_ERR_SUCCESS)
        throw BoardError(KRTUSB_ERR_OFFLINE, deviceText() + ": the command could not be sent: " + reason(code));
    const uint16_t bit = static_cast<uint16_t>(1u << output);
    // replied() fills existing entries only. The lock has been held since before the publish, so
    // the entry is there before the answer can be handled. Map references survive other writers'
    // insertions and erasures.
    std::optional<remote::Reply> &answer = m_replies[request.sequence];
    // Done, and the state topic agrees.
    const auto confirmed = [&] {
        // A failure ends the wait at once. After "done" the wait goes on until the state topic
        // shows the level, so that a following readAll() returns it.
        return answer && (answer->kind == remote::Reply::Kind::Failed || ((m_outputs & bit) != 0) == level);
    };
    m_changed.wait_until(lock, timeout, [&] { return confirmed() || !m_connected; });
    const bool answered = confirmed();
    // Copied before the erase, which destroys what answer refers to.
    const std::optional<remote::Reply> reply = answer;
    m_replies.erase(request.sequence);
    if (!answered)
        throw timedOut(m_connected ? "the bridge did not confirm the command"
                                   : "the connection was lost and nothing confirmed the command");
    if (reply->kind == remote::Reply::Kind::Failed)
        throw BoardError(KRTUSB_ERR_TRANSFER,
                         deviceText() + ": the bridge could not switch output " + std::to_string(output) + ": "
                             + reply->text);
}

// Unlike the reads, gives the last known state even when the board is not live, and says so in the
// live field. Before any message that is an empty identity, outputs 0xFFFF and inputs 0.
DeviceDetails RemoteBoard::details(int32_t)
{
    std::unique_lock lock(m_mutex);
    waitForFirstWord(lock);
    const bool live = !whyNotLive();
    return {m_identity.value_or(Identity{}),
            m_outputs,
            m_inputs,
            live,
            false,
            false,
            0,
            m_inputs,
            KRTUSB_KIND_REMOTE,
            (m_identity ? "board ID " + m_identity->serial + " on " : std::string("on ")) + m_settings.url()};
}

// The argument completes the sentence, as in "its inputs are set on the machine it is attached
// to".
void RemoteBoard::unsupported(const char *what) const
{
    throw BoardError(KRTUSB_ERR_UNSUPPORTED,
                     deviceText() + " is a remote board: " + what + " on the machine it is attached to");
}

void RemoteBoard::setInput(int32_t, int32_t, bool) { unsupported("its inputs are set"); }

void RemoteBoard::plug(int32_t, std::optional<uint32_t>, std::optional<std::string>)
{
    unsupported("it is plugged in");
}

void RemoteBoard::unplug(int32_t) { unsupported("it is unplugged"); }

void RemoteBoard::setFaults(int32_t, bool, bool) { unsupported("faults are injected"); }

void RemoteBoard::setLoopback(int32_t, uint16_t) { unsupported("loopback is wired"); }

} // namespace krtusb
