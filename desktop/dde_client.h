// The DDE client the DDE commands talk through: conversations with a service on a topic, requests answered while messages run, pokes.
#pragma once

#include <memory>
#include <string>

// One open conversation; it is closed when this goes.
class DdeConversation {
public:
    virtual ~DdeConversation() = default;
    // Asks for the item's value without waiting: the answer arrives while the message queue runs, and
    // until then ResponseArrived is false. An earlier answer is forgotten first.
    virtual void RequestItem(const std::string& item) = 0;
    // Whether the answer to the last request has arrived, and its text (up to the first NUL).
    virtual bool ResponseArrived() const = 0;
    virtual std::string ResponseText() const = 0;
    // Puts the text into the item, waiting for the server's acknowledgement up to the client's time-out.
    virtual void Poke(const std::string& item, const std::string& data) = 0;
};

class ScriptDdeClient {
public:
    // A conversation with the service on the topic (an empty one stands for any); none when no server
    // takes it up.
    virtual std::unique_ptr<DdeConversation> OpenConversation(const std::string& service, const std::string& topic) = 0;

protected:
    ~ScriptDdeClient() = default;
};
