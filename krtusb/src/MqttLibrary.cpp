/*
 * Opens the MQTT client library at run time and fills a table of pointers to its functions. The
 * first call of instance() does the work through load(), which looks up every function before it
 * runs the library's own initialiser; a missing library or function ends in an exception instead
 * of a partly filled table.
 */
#include "MqttLibrary.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace krtusb {

namespace {

// The soname the library is built against; looked up in the loader's
// usual places only, as a name without a slash is.
constexpr const char *kLibraryName = "libmosquitto.so.1";

// The cast takes its type from the slot, but dlsym knows only names, so the name given must belong
// to that slot's function.
template <typename Function> void bind(void *handle, Function &slot, const char *name)
{
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    if (!slot)
        throw std::runtime_error(std::string("the MQTT library ") + kLibraryName + " has no " + name);
}

MqttLibrary load()
{
    // Never unloaded: its threads and callbacks live as long as the boards.
    void *handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Fetched once into a variable, because calling dlerror clears the message.
        const char *error = dlerror();
        throw std::runtime_error(std::string("the MQTT library cannot be loaded: ") + (error ? error : kLibraryName));
    }
    MqttLibrary library{};
    decltype(&::mosquitto_lib_init) init = nullptr;
    bind(handle, init, "mosquitto_lib_init");
    bind(handle, library.strerror, "mosquitto_strerror");
    bind(handle, library.connackString, "mosquitto_connack_string");
    bind(handle, library.newClient, "mosquitto_new");
    bind(handle, library.destroy, "mosquitto_destroy");
    bind(handle, library.threadedSet, "mosquitto_threaded_set");
    bind(handle, library.intOption, "mosquitto_int_option");
    bind(handle, library.connectCallbackSet, "mosquitto_connect_callback_set");
    bind(handle, library.messageCallbackSet, "mosquitto_message_callback_set");
    bind(handle, library.logCallbackSet, "mosquitto_log_callback_set");
    bind(handle, library.usernamePwSet, "mosquitto_username_pw_set");
    bind(handle, library.tlsSet, "mosquitto_tls_set");
    bind(handle, library.connect, "mosquitto_connect");
    bind(handle, library.loop, "mosquitto_loop");
    bind(handle, library.disconnect, "mosquitto_disconnect");
    bind(handle, library.subscribe, "mosquitto_subscribe");
    bind(handle, library.publish, "mosquitto_publish");
    init();
    return library;
}

} // namespace

const MqttLibrary &MqttLibrary::instance()
{
    // Initialisation of a local static is thread-safe. If load() throws, the static stays
    // uninitialised and the next call tries again.
    static const MqttLibrary library = load();
    return library;
}

} // namespace krtusb
