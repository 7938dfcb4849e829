// SPDX-License-Identifier: MIT
// The manual pages of the hack, the renderer and the Wayland program (section 6, man(7)
// macros), from the option table: the same options, ranges and defaults as the usage, so the two
// cannot drift.
#include <string>

#include "common/version.h"
#include "options/hack_options.h"
#include "options/option_table.h"

namespace purunimo {
namespace {

// Text for roff: backslashes and minus signs escaped, no line opening with a control
// character.
std::string Roff(std::string_view text) {
  // The text is read once, character by character, and the escapes are added only to the copy, so
  // a backslash written here is not escaped again. "no-fps" comes out as "no\-fps".
  std::string out;
  // The text counts as standing at a line's start even where the caller puts it in mid-line, as
  // after ".B ". That costs nothing, since the guard "\&" prints with no width.
  bool lineStart = true;
  for (const char c : text) {
    // roff takes a line that opens with a dot or an apostrophe as a request and would drop it from
    // the page. With the guard, ".5 s" becomes "\&.5 s" and prints as written. The character
    // itself is still added below.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      // "\e" prints a backslash. A bare one would start an escape and take the characters after it
      // along.
      out += "\\e";
    } else if (c == '-') {
      // A plain "-" may be set as a hyphen, which a reader cannot search for or paste into a shell
      // as an option's dash; "\-" is the minus sign.
      out += "\\-";
    } else {
      out += c;
    }
    // Looks at the character read, not at what was written, so only a newline in the text arms the
    // guard again: of two dots at a line's start, the first alone gets it.
    lineStart = c == '\n';
  }
  return out;
}

// The fields come in two kinds. name and synopsis are plain text, which ManualPage puts through
// Roff; description and extra are finished roff and go in as they are, so their dashes and
// backslashes must be escaped by hand. Both must end in a newline, because a macro counts only at
// the start of a line, and ManualPage puts ".SH OPTIONS" directly after the description.
struct Page {
  std::string_view name, synopsis, description, extra;
};

// Each backslash is doubled for C++, so "\\fB\\-\\-root\\fR" reaches roff as "\fB\-\-root\fR", a
// bold --root. Strings without "\n" run on into the next one: the xautolock command is split in
// the source but is one line on the page, between .nf and .fi, which keep its line breaks. This
// prose is typed by hand, unlike the OPTIONS section, so an option or limit that it names has to
// be changed here as well; WhySettingsUnread, for one, takes its size limit from kMaxIniFileBytes.
constexpr Page kHackPage = {
    "purunimo", "metaball screen saver for the X screen saver daemon",
    "Three soft lumps drift around one another, merge and part again, while the lattice that\n"
    "holds them slowly turns. Their joint surface is rebuilt in every frame with marching\n"
    "cubes and drawn with OpenGL: the same frames as the Purunimo screen saver for Windows.\n"
    ".PP\n"
    "Under the X screen saver daemon it draws into the daemon's window (\\fB\\-\\-root\\fR);\n"
    "the daemon's settings app sets its options. Without \\fB\\-\\-root\\fR or\n"
    "\\fB\\-\\-window\\-id\\fR it opens a window of its own, which Escape, q or the close box\n"
    "end. With \\fB\\-\\-fullscreen\\fR it covers every monitor for other idle daemons, for\n"
    "example\n"
    ".PP\n"
    ".RS\n"
    ".nf\n"
    "xautolock \\-time 10 \\-locker \\(aq/usr/libexec/xscreensaver/purunimo "
    "\\-\\-fullscreen\\(aq\n"
    ".fi\n"
    ".RE\n"
    ".PP\n"
    "and any key or mouse button ends it, as the Windows saver ends.\n",
    ".SH ENVIRONMENT\n"
    ".TP\n"
    ".B DISPLAY\n"
    "the X display, unless \\fB\\-\\-display\\fR names one.\n"
    ".TP\n"
    ".B XSCREENSAVER_WINDOW\n"
    "the window that \\fB\\-\\-root\\fR draws into, set by the daemon.\n"
    ".TP\n"
    ".B LP_NUM_THREADS\n"
    "the rasteriser threads of Mesa's software renderer (llvmpipe). Unset, the hack takes as\n"
    "few as hold its pace at its window's size (one at the default delay up to 1920 by 1080);\n"
    "with \\fB\\-\\-delay 0\\fR the driver's own count, one per core.\n"
    ".TP\n"
    ".B XDG_CONFIG_HOME\n"
    "the folder of the user's settings file (below); \\fI~/.config\\fR when unset or not an\n"
    "absolute path.\n"
    ".SH FILES\n"
    ".TP\n"
    ".I $XDG_CONFIG_HOME/purunimo/ぷるにも.ini\n"
    "the user's settings, the same file as the Windows saver's; read in a window of its own\n"
    "and with \\fB\\-\\-fullscreen\\fR when no \\fB\\-\\-settings\\fR is given, the\n"
    "options overriding it. Under the daemon (\\fB\\-\\-root\\fR, \\fB\\-\\-window\\-id\\fR)\n"
    "its settings app decides alone. One that is there but cannot be read (a folder, a file\n"
    "over 256 MiB) is named in one line on the standard error, and the defaults are used.\n"
    ".SH EXIT STATUS\n"
    "0 when a key, a mouse button (full screen), the window's end or a signal (SIGTERM,\n"
    "SIGINT, SIGHUP) ended it; 1 when the display, the window or OpenGL is missing, when\n"
    "the standard output or error took no write (closed, full, its reader gone: the\n"
    "\\fB\\-\\-fps\\fR summary, \\fB\\-\\-help\\fR), or when the display answers no more\n"
    "3 s after the signal, which then ends it without its answer; 2 for a bad command line,\n"
    "which one line on the standard error names.\n"
    ".SH SEE ALSO\n"
    ".BR xscreensaver (1),\n"
    ".BR xscreensaver\\-settings (1),\n"
    ".BR purunimo\\-render (6)\n"};

// .BR sets its arguments in bold and roman by turns and joins them without a space, which is why
// the semicolon after "(6)" belongs to the macro's line: on the next line a space would come
// before it.
constexpr Page kRenderPage = {
    "purunimo-render", "draw frames of the Purunimo screen saver into PNG files",
    "Writes one frame of the Purunimo screen saver, or an animation of several, as a PNG file,\n"
    "drawn with offscreen Mesa through the same drawing code as\n"
    ".BR purunimo (6);\n"
    "no display is needed. Each frame of an animation is one \\fB\\-\\-speed\\fR step after\n"
    "the one before, as the saver's frame loop steps its time.\n"
    ".PP\n"
    "A file named by \\fB\\-\\-out\\fR is replaced only once the new picture is whole on\n"
    "the disk, and keeps its mode; through a symbolic link, the file the link leads to is\n"
    "replaced and the link stays. A device, a FIFO, a socket or \\fI/dev/stdout\\fR is\n"
    "written into as it is, in one pass; a folder is refused.\n",
    ".SH ENVIRONMENT\n"
    ".TP\n"
    ".B LP_NUM_THREADS\n"
    "the rasteriser threads of offscreen Mesa. Unset, the renderer takes as few as draw a\n"
    "frame within the animation's frame time at the picture's size.\n"
    ".SH EXIT STATUS\n"
    "0 when the picture is written; 1 when it cannot be, or when the standard output or error\n"
    "took no write (\\fB\\-\\-help\\fR into a closed or full output); 2 for a bad command\n"
    "line. A reader of the picture or of the standard output that goes away ends it by\n"
    "SIGPIPE, as it ends the other writers in a pipeline.\n"
    ".SH SEE ALSO\n"
    ".BR purunimo (6)\n"};

// The swayidle example is one command over two printed lines. Its first line ends in "\e", which
// prints the shell's continuation backslash; a bare backslash before the newline would make roff
// join the two lines instead. "\(aq" gives the straight apostrophe that the command needs, where a
// plain one may print as a curly quote.
constexpr Page kWaylandPage = {
    "purunimo-wayland", "metaball screen saver for Wayland compositors",
    "Three soft lumps drift around one another, merge and part again, while the lattice that\n"
    "holds them slowly turns: the same frames as\n"
    ".BR purunimo (6)\n"
    "and the Purunimo screen saver for Windows, on every output of a Wayland compositor, each\n"
    "in its own proportions and at its own pixels: its buffer scale, or the fractional scale\n"
    "a compositor tells (wp_fractional_scale_v1, as KDE's does). Any key or pointer button\n"
    "ends it; moving the pointer does not. An output added while it runs gets the picture\n"
    "too.\n"
    ".PP\n"
    "It covers each output with an overlay of the compositor's layer shell (sway and the other\n"
    "wlroots compositors, KDE's); where there is none (GNOME's, weston's, cage's) it opens a\n"
    "fullscreen window on each output instead and says so in one line on the standard error.\n"
    "A window that the compositor spreads over several outputs (cage) shows one picture per\n"
    "output.\n"
    ".PP\n"
    "An idle manager starts it where the compositor has an idle protocol (sway, KDE, the\n"
    "other wlroots compositors), for example swayidle in sway's configuration:\n"
    ".PP\n"
    ".RS\n"
    ".nf\n"
    "exec swayidle timeout 300 \\(aqpurunimo\\-wayland & echo $! "
    ">$XDG_RUNTIME_DIR/purunimo.pid\\(aq \\e\n"
    "  resume \\(aqkill $(cat $XDG_RUNTIME_DIR/purunimo.pid)\\(aq\n"
    ".fi\n"
    ".RE\n"
    ".PP\n"
    "(without \\fB\\-w\\fR, so that swayidle does not wait for it and can run the resume\n"
    "command, which comes with any input, pointer motion too); on KDE the same line in a\n"
    "login script.\n"
    ".PP\n"
    "GNOME has no idle protocol. There \\fB\\-\\-idle\\fR makes the program its own idle\n"
    "manager: it asks GNOME's idle monitor on the session bus (or the compositor's\n"
    "ext\\-idle\\-notify, where it has one) for the idle time, shows the saver when it is\n"
    "reached (unless something has asked GNOME's session manager for no idleness, until it\n"
    "lets go), hides it at the next input (pointer motion too) and waits again, until a\n"
    "signal ends it. The package starts \\fBpurunimo\\-wayland \\-\\-idle 180\\fR with\n"
    "every GNOME session.\n",
    ".SH ENVIRONMENT\n"
    ".TP\n"
    ".B WAYLAND_DISPLAY\n"
    "the compositor's socket (default wayland\\-0).\n"
    ".TP\n"
    ".B DBUS_SESSION_BUS_ADDRESS\n"
    "the session bus where \\fB\\-\\-idle\\fR finds GNOME's idle monitor (default\n"
    "\\fI$XDG_RUNTIME_DIR/bus\\fR).\n"
    ".TP\n"
    ".B PURUNIMO_WAYLAND_PRESENT\n"
    "how the pictures reach the compositor: \\fBwindow\\fR, through EGL window surfaces (the\n"
    "default with a hardware driver), or \\fBshm\\fR, read from a framebuffer into shared\n"
    "memory where they changed (the default with a software rasteriser).\n"
    ".TP\n"
    ".B XDG_CONFIG_HOME\n"
    "the folder of the user's settings file (below); \\fI~/.config\\fR when unset or not an\n"
    "absolute path.\n"
    ".SH FILES\n"
    ".TP\n"
    ".I $XDG_CONFIG_HOME/purunimo/ぷるにも.ini\n"
    "the user's settings, the same file as the Windows saver's and the X hack's; read when\n"
    "no \\fB\\-\\-settings\\fR is given, the options overriding it. One that is there but\n"
    "cannot be read (a folder, a file over 256 MiB) is named in one line on the standard\n"
    "error, and the defaults are used.\n"
    ".TP\n"
    ".I /etc/xdg/autostart/purunimo\\-wayland\\-idle.desktop\n"
    "starts the idle mode with GNOME's sessions; an entry of the same name in\n"
    "\\fI~/.config/autostart\\fR wins over it (another \\fB\\-\\-idle\\fR time, or\n"
    "\\fBHidden=true\\fR for none).\n"
    ".SH EXIT STATUS\n"
    "0 when a key, a pointer button, a closed window or a signal (SIGTERM, SIGINT, SIGHUP)\n"
    "ended it (in the idle mode, a signal); 1 when there is no compositor, or none that\n"
    "answers within 5 s, neither a layer shell nor xdg\\-shell, no shared memory or no\n"
    "OpenGL, for \\fB\\-\\-idle\\fR no idle monitor, when the standard output or error\n"
    "took no write (closed, full, its reader gone: the \\fB\\-\\-fps\\fR summary,\n"
    "\\fB\\-\\-help\\fR), when the compositor or the idle monitor goes, or when the\n"
    "compositor answers no more 3 s after the signal, which then ends it without its answer;\n"
    "2 for a bad command line, which one line on the standard error names.\n"
    ".SH SEE ALSO\n"
    ".BR swayidle (1),\n"
    ".BR purunimo (6),\n"
    ".BR purunimo\\-render (6)\n"};

}  // namespace

// program is meant to be a single program's bit. It picks the page by equality but filters the
// options by mask, so two bits together would give the hack's prose with the options of both
// programs.
std::string ManualPage(unsigned program) {
  const Page& page = program == kRenderProgram    ? kRenderPage
                     : program == kWaylandProgram ? kWaylandPage
                                                  : kHackPage;
  // A copy, because page.name is a view of a constant literal that cannot be changed in place.
  std::string upper(page.name);
  // Converts ASCII letters alone, whatever the locale; the dash stays, so "purunimo-render"
  // becomes "PURUNIMO-RENDER" and Roff escapes the dash afterwards.
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  // .TH takes title, section, date, source and manual name, split at spaces; hence the quotes
  // round the last two. The date stands without quotes, so its macro must expand to a literal with
  // no space in it. In the NAME section, " \- " between the name and the synopsis is the form that
  // the whatis index reads.
  std::string text = ".TH " + Roff(upper) +
                     " 6 " PURUNIMO_RELEASE_DATE " \"Purunimo " PURUNIMO_VERSION_TEXT "\" \"Screen savers\"\n" +
                     ".SH NAME\n" + Roff(page.name) + " \\- " + Roff(page.synopsis) + "\n" +
                     ".SH SYNOPSIS\n.B " + Roff(page.name) + "\n[\\fIoptions\\fR]\n" +
                     ".SH DESCRIPTION\n" + std::string(page.description) + ".SH OPTIONS\n" +
                     "Each option may be written with one dash or two.\n";
  for (const OptionGroup& group : OptionGroups()) {
    // Tested before the heading is written, so that no empty section appears. It also means that
    // an entry's own mask can only narrow its group's here: an entry naming a program that its
    // group lacks would be found by FindOption but be absent from the page.
    if (!(group.programs & program)) continue;
    text += ".SS " + Roff(group.title) + "\n";
    for (const OptionEntry& entry : group.entries) {
      // "root" sits in a group that the hack and the Wayland program share but is marked for the
      // hack alone, so it is left out of the Wayland page.
      if (!TakenBy(group, entry, program)) continue;
      // .TP makes the next line the tag and sets what follows indented below it. For "grid" that
      // is ".TP", then ".B \-\-grid \fIN\fR", then the summary on a line of its own.
      text += ".TP\n.B \\-\\-" + Roff(entry.name);
      // A flag has no valueName and gets the bare option name. \fI changes to italics in the
      // middle of the bold line, and \fR ends that.
      if (!entry.valueName.empty()) text += " \\fI" + Roff(entry.valueName) + "\\fR";
      // The summary is plain text shared with the usage, so it is escaped here: the "--frames" in
      // the help of "out" becomes "\-\-frames".
      text += "\n" + Roff(OptionSummary(entry)) + "\n";
    }
  }
  // extra opens with ".SH", which works because the text before it, an entry or the line on
  // dashes, ends in a newline.
  return text + std::string(page.extra);
}

}  // namespace purunimo
