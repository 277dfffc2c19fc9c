// Telnet sessions on Winsock: the factory the host form gives the telnet commands.
#pragma once

#include <memory>

#include "interpreter/script_telnet.h"

class TWinsockTelnetSessions : public ScriptTelnetSessions {
public:
    std::unique_ptr<TScriptTelnet> NewSession() override;
};
