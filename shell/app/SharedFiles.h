#pragma once

class Options;

/// Whether the files the options name are apart: no output (--trace, --record,
/// --screenshot, --sound-to) names the file of another output or of the demo played,
/// which writing it would destroy. Two names are one file when they reach the same
/// device and inode, or, for a file not made yet, when they are the same path made
/// absolute, with "." and ".." and links of the folders above resolved. Character
/// devices (/dev/null, /dev/full) take any number of writers and are never one file.
/// false, reported once naming both options, when two are one.
bool FilesAreApart(const Options& options);
