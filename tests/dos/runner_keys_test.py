"""The DOS runner's key script: pcsim's words read into (tick, key) pairs as xdotool names the
keys, and a script that cannot be read refused with the place of the bad word."""

import sys
import unittest

from dosbox_run import runner


class KeyScript(unittest.TestCase):
    def test_words(self):
        cases = [
            ('@20 F1 +5 "7" Enter +3 "1" Enter',
             [(20, "F1"), (25, "7"), (25, "Return"), (28, "1"), (28, "Return")]),
            ("alt+h ESC shift+f1 Ctrl+Break PgDn", [(0, "alt+h"), (0, "Escape"), (0, "shift+F1"),
                                                  (0, "ctrl+Pause"), (0, "Next")]),
            ('"A b" "\\"\\\\"', [(0, "A"), (0, "space"), (0, "b"), (0, "quotedbl"),
                                 (0, "backslash")]),
            ("@5 @5 +0 Space", [(5, "space")]),
            ("", []),
        ]
        for script, keys in cases:
            with self.subTest(script=script):
                self.assertEqual(runner.parse_keys(script), keys)

    def test_refusals(self):
        cases = [
            ("@10 F1 @5 Enter", "character 8: tick 5 comes before tick 10"),
            ("F1 Bogus", "character 4: unknown key name 'Bogus'"),
            ('Enter "abc', "character 7: a text without its closing quote"),
            ("+x", "character 1: a time is a number of ticks, not '+x'"),
            ('"\u00e9"', "character 1: no key types"),
        ]
        for script, message in cases:
            with self.subTest(script=script):
                with self.assertRaises(runner.ScriptError) as raised:
                    runner.parse_keys(script)
                self.assertIn(message, str(raised.exception))


if __name__ == "__main__":
    sys.exit(unittest.main())
