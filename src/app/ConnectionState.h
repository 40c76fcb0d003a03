#pragma once

namespace tulipax {

// Where the WhatsApp Web session stands: the session decides it, the header shows it.
enum class ConnectionState { Offline, Connecting, Online };

} // namespace tulipax
