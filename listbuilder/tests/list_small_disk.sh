#!/usr/bin/env bash
# up DIR SIZE: mounts a tmpfs of SIZE on DIR for the disk-full test of the list file, reached through Wine's Z:.
# down DIR: unmounts it. Without the right to mount, "up" leaves DIR without its marker and the test skips.
set -u
action=$1 dir=$2
case "$action" in
  up)
    mkdir -p "$dir"
    mountpoint -q "$dir" && umount "$dir"
    if mount -t tmpfs -o "size=$3" tmpfs "$dir" 2>/dev/null; then
      touch "$dir/mounted"
    else
      echo "cannot mount a tmpfs here: the disk-full test of the list file will skip"
    fi
    ;;
  down)
    mountpoint -q "$dir" && umount "$dir"
    rmdir "$dir" 2>/dev/null
    ;;
esac
exit 0
