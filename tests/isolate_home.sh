# Sourced by the shell tests with a folder of the test's own: HOME and the XDG folders point
# into it, so that the developer's configuration and captures stay out of the runs.
isolated_home=${1:?the test folder for HOME}
mkdir -p "$isolated_home"
export HOME=$isolated_home XDG_CONFIG_HOME=$isolated_home/.config \
  XDG_DATA_HOME=$isolated_home/.local/share XDG_STATE_HOME=$isolated_home/.local/state
unset BLASTER
