# An output added while the saver runs gets its own surface, with the picture in its own
# proportions; the key still ends it.
from cases_saver import END_BOUND, pictures_on_every_output
from compositor import check
from registry import case


@case("outputs.one_added_while_it_runs_gets_its_surface")
def added(session):
    saver = session.saver("--tone", "0")
    pictures_on_every_output(session, 0)
    session.swaymsg("create_output")
    # sway 1.7 moves outputs after a scale change: each gets its place again.
    session.swaymsg("output", "HEADLESS-3", "mode", "800x600", "pos", "1792", "0", "scale", "1")
    picture, = pictures_on_every_output(session, 0, ["HEADLESS-3"])
    check((picture.width, picture.height) == (800, 600),
          f"HEADLESS-3: a screenshot of {picture.width}x{picture.height}")
    check(saver.running(), f"it ended: {saver.output()!r}")
    session.key()
    status = saver.wait_end(END_BOUND, "the saver after a key")
    check(status == 0 and saver.output() == "", f"status {status}: {saver.output()!r}")
