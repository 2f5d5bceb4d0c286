// The network module's entry point: the only code the program reaches in it.
#include "app/tcp_link.h"

extern "C" Q_DECL_EXPORT NetworkServices* VorlundCreateNetwork() {
    return new TcpNetwork;
}
