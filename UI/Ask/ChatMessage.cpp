#include "ChatMessage.h"

ChatMessage ChatMessage::greeting()
{
    ChatMessage m;
    m.text = QStringLiteral("Hi! I know this Mac's hardware, what is already applied and every tweak in "
                            "Zorvek. Tell me what you use it for and I will suggest what fits, and what to "
                            "leave alone.");
    return m;
}
