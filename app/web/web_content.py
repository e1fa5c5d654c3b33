"""Copies the game's content for the browser build, where the version check and the daily
reward's trusted time ask the site that serves the game (the relative URL "version"), not an
outside server: usage web_content.py CONTENT_DIR OUT_DIR."""
import re
import shutil
import sys
from pathlib import Path

# file, field: each must be found exactly once, so a content change that moves them fails here.
SAME_SITE = [("scenes/Boot.json", "checkUpgradeURL"), ("scenes/MainMenu.json", "timeServerURL")]
URL = "version"


def main(source, out):
    source, out = Path(source), Path(out)
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(source, out)
    for name, field in SAME_SITE:
        path = out / name
        text, count = re.subn(r'("%s"\s*:\s*)"[^"]*"' % field, r'\g<1>"%s"' % URL, path.read_text())
        if count != 1:
            sys.exit(f"web_content.py: {field} appears {count} times in {name}, not once")
        path.write_text(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
