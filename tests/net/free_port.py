"""Prints a port of 127.0.0.1 that is free now, for a loopback server of the tests.

The port lies below the kernel's range for the local ends of outgoing connections, so that no client of
a test running meanwhile is given it before the server binds it (a port of that range, free when looked
at, may be one a moment later). Any free port when there is no room below the range.
"""
import random
import socket


def main():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as ranges:
            first_local = int(ranges.read().split()[0])
    except (OSError, ValueError, IndexError):
        first_local = 0
    candidates = list(range(10000, first_local))
    random.shuffle(candidates)
    for port in candidates + [0]:
        probe = socket.socket()
        try:
            probe.bind(("127.0.0.1", port))
        except OSError:
            continue
        else:
            print(probe.getsockname()[1])
            return
        finally:
            probe.close()


if __name__ == "__main__":
    main()
