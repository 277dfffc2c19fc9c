// instance_probe: takes the instance mutex named by its one argument and exits with 1 when it already existed, 0 when not, 2 on failure.
#include "manager/program/single_instance.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const TInstanceMutex mutex(argv[1]);
    if (!mutex.Valid()) return 2;
    return mutex.AlreadyExisted() ? 1 : 0;
}
