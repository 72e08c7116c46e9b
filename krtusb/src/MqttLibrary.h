#pragma once

#include <mosquitto.h>

namespace krtusb {

// The MQTT client library, loaded when the first remote board is made: a
// program that drives no remote board does not pay at start for loading
// and relocating it and the TLS libraries behind it, some ten million
// instructions.
struct MqttLibrary
{
    // Loads and initialises the library once per process; throws
    // std::runtime_error naming what is missing when it cannot.
    static const MqttLibrary &instance();

    decltype(&::mosquitto_strerror) strerror;
    decltype(&::mosquitto_connack_string) connackString;
    decltype(&::mosquitto_new) newClient;
    decltype(&::mosquitto_destroy) destroy;
    decltype(&::mosquitto_threaded_set) threadedSet;
    decltype(&::mosquitto_int_option) intOption;
    decltype(&::mosquitto_connect_callback_set) connectCallbackSet;
    decltype(&::mosquitto_message_callback_set) messageCallbackSet;
    decltype(&::mosquitto_log_callback_set) logCallbackSet;
    decltype(&::mosquitto_username_pw_set) usernamePwSet;
    decltype(&::mosquitto_tls_set) tlsSet;
    decltype(&::mosquitto_connect) connect;
    decltype(&::mosquitto_loop) loop;
    decltype(&::mosquitto_disconnect) disconnect;
    decltype(&::mosquitto_subscribe) subscribe;
    decltype(&::mosquitto_publish) publish;
};

} // namespace krtusb
