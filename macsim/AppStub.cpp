// The executable inside the simulated Mac's sample application bundles: it runs,
// doing nothing, until it is told to quit, as an application left open would.
#include <unistd.h>

int main()
{
    for (;;)
        ::pause();
}
