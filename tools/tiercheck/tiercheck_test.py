#!/usr/bin/env python3
"""The tier check on a small tree with one fault of each kind, and one known exception."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tiercheck  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixture')


class TierCheck(unittest.TestCase):
    def setUp(self):
        self.rows, self.exceptions = tiercheck.read_table(os.path.join(FIXTURE, 'tiers.txt'))

    def test_includes_against_the_order_and_qt_in_the_core_are_found(self):
        faults, used = [], set()
        tiercheck.check_includes(FIXTURE, self.rows, self.exceptions, faults, used)
        self.assertEqual(sorted(faults), [
            'low/core/Low.cpp:3: the core tier includes the Qt header <QString>',
            'low/core/Low.cpp:6: low/core includes "high/core/High.h" of high/core, which the order puts above it',
            'stray/Stray.cpp: the folder stray belongs to no library of the table',
        ])
        self.assertEqual(used, {('low/core/Known.cpp', 'high/core/High.h')})

    def test_links_to_qt_from_the_core_and_against_the_order_are_found(self):
        faults = []
        tiercheck.check_links(self.rows, tiercheck.read_links(os.path.join(FIXTURE, 'links.txt')), faults)
        self.assertEqual(sorted(faults), [
            'target high_core of the core tier links Qt: Qt6::Core',
            'target low_core (low/core) links high_core of high/core, which the order puts above it',
            'target low_core of the core tier links Qt: Qt6::Core',
            'target other_core of the core tier links Qt: Qt6::Widgets',
        ])

    def test_a_folder_takes_the_row_of_its_nearest_listed_parent(self):
        self.assertEqual(tiercheck.row_of(self.rows, 'top/inner').folder, 'top')
        self.assertIsNone(tiercheck.row_of(self.rows, 'topper'))


if __name__ == '__main__':
    unittest.main()
