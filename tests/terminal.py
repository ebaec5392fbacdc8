"""Starting the program on a pseudo-terminal of its own, as a user at a console has it."""
import fcntl
import os
import subprocess
import termios


def start_on_terminal(program, echo=True):
    """Returns the process and the terminal's master side. Without echo, the terminal also
    leaves line ends as the program writes them, so that what it shows is the program's own."""
    master, slave = os.openpty()
    if not echo:
        mode = termios.tcgetattr(slave)
        mode[1] &= ~termios.OPOST
        mode[3] &= ~termios.ECHO
        termios.tcsetattr(slave, termios.TCSANOW, mode)
    # A session of its own with the terminal as its controlling one, so that Ctrl+C and Ctrl+D
    # mean there what they mean at a console.
    process = subprocess.Popen([program], stdin=slave, stdout=slave, stderr=slave, start_new_session=True,
                               preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    return process, master
