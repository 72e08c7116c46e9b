#!/usr/bin/env python3
"""Writes the main window's layout data (Form1.json) to the path given.

The 16 output rows and 16 input rows follow one rule, which is kept here
instead of in 96 hand-written entries; the build runs this script and the
program reads only the JSON it writes.
"""
import json
import pathlib
import sys

ROWS = 8
# How often the window reads the device and colours the panels.
POLL_INTERVAL_MS = 1000


def row_top(k):
    # Channel 0 of a column sits at the bottom, channel 7 at the top.
    return 200 - 24 * k


def number_label(name, caption, left, top, alignment, layout):
    return {"class": "TLabel", "name": name,
            "properties": {"Left": left, "Top": top, "Width": 24, "Height": 24,
                           "Caption": caption, "Alignment": alignment,
                           "Layout": layout, "AutoSize": False}}


def channel_panel(name, left, top, color, extra=None, events=None):
    panel = {"class": "TPanel", "name": name,
             "properties": {"Left": left, "Top": top, "Width": 24, "Height": 24,
                            "Color": color, **(extra or {})}}
    if events:
        panel["events"] = events
    return panel


def name_box(index, left, top, tab_order):
    return {"class": "TEdit", "name": f"Edit{index}",
            "properties": {"Left": left, "Top": top + 2, "Width": 88, "Height": 21,
                           "TabOrder": tab_order}}


class Column:
    def __init__(self, label_stem, panel_stem, first_channel, first_edit,
                 label_x, panel_x, edit_x):
        self.label_stem, self.panel_stem = label_stem, panel_stem
        self.first_channel, self.first_edit = first_channel, first_edit
        self.label_x, self.panel_x, self.edit_x = label_x, panel_x, edit_x


def output_label(column, k):
    channel = column.first_channel + k
    name = f"{column.label_stem}{k}"
    if column.first_channel == 0:
        return number_label(name, str(channel), column.label_x, row_top(k),
                            "taRightJustify", "tlCenter")
    # The B column's numbers stand left-aligned; "8" and "9" are moved in
    # a little, so that they sit centred under the two-digit numbers.
    left = 171 if channel < 10 else column.label_x
    return number_label(name, str(channel), left, row_top(k) + 4,
                        "taLeftJustify", "tlTop")


def input_label(column, k):
    return number_label(f"{column.label_stem}{k}", str(column.first_channel + k),
                        column.label_x, row_top(k), "taRightJustify", "tlCenter")


def group_rows(columns, make_label, make_panel):
    # Labels first, then panels, then name boxes: a B-column number label
    # reaches under its neighbouring panels, which must stay on top to
    # receive their clicks.
    labels, panels, boxes = [], [], []
    for column in columns:
        for k in range(ROWS):
            labels.append(make_label(column, k))
            panels.append(make_panel(column, k))
            edit = column.first_edit + k
            boxes.append(name_box(edit, column.edit_x, row_top(k),
                                  edit - columns[0].first_edit))
    return labels + panels + boxes


def output_panel(column, k):
    return channel_panel(f"{column.panel_stem}{k}", column.panel_x, row_top(k), "clLime",
                         {"BevelInner": "bvRaised", "BevelOuter": "bvRaised", "BevelWidth": 2,
                          "Tag": column.first_channel + k},
                         {"OnClick": "OutPanelClick"})


def input_panel(column, k):
    return channel_panel(f"{column.panel_stem}{k}", column.panel_x, row_top(k), "clRed",
                         {"BevelOuter": "bvRaised", "BevelWidth": 1})


def names_label(name):
    return {"class": "TLabel", "name": name,
            "properties": {"Left": 80, "Top": 16, "Width": 172, "Height": 13,
                           "Caption": "Set Names, will be saved to Registry"}}


def key_group():
    def key_panel(name, top, color):
        return {"class": "TPanel", "name": name,
                "properties": {"Left": 290, "Top": top, "Width": 17, "Height": 17,
                               "Color": color, "Caption": ""}}

    def key_label(name, left, top, width, caption):
        return {"class": "TLabel", "name": name,
                "properties": {"Left": left, "Top": top, "Width": width, "Height": 13,
                               "Caption": caption, "Alignment": "taRightJustify",
                               "AutoSize": False}}

    return {"class": "TGroupBox", "name": "GroupBox1",
            "properties": {"Left": 8, "Top": 8, "Width": 321, "Height": 65,
                           "Caption": "Key", "TabOrder": 2},
            "children": [
                key_panel("Panel29", 15, "clLime"),
                key_label("Label6", 6, 16, 275, "Relay/FET is De-Energized / OFF Input is high"),
                key_panel("Panel30", 40, "clRed"),
                key_label("Label5", 8, 40, 273, "Relay/FET is Energized / ON Input is low"),
            ]}


def channel_group(name, caption, left, width, tab_order, names_label_name, columns,
                  make_label, make_panel):
    return {"class": "TGroupBox", "name": name,
            "properties": {"Left": left, "Top": 96, "Width": width, "Height": 241,
                           "Caption": caption, "TabOrder": tab_order},
            "children": [names_label(names_label_name)]
            + group_rows(columns, make_label, make_panel)}


def outputs_group():
    columns = [Column("outLabelA", "outPanelA", 0, 0, 16, 47, 73),
               Column("outLabelB", "outPanelB", 8, 8, 168, 184, 209)]
    return channel_group("GroupBox3", "Relay / FET Outputs", 16, 321, 1, "Label2", columns,
                         output_label, output_panel)


def inputs_group():
    columns = [Column("inLabelA", "inPanelA", 0, 16, 8, 40, 65),
               Column("inLabelB", "inPanelB", 8, 24, 160, 192, 217)]
    return channel_group("GroupBox2", "Isolated Inputs", 366, 313, 0, "Label1", columns,
                         input_label, input_panel)


def form():
    return {
        "class": "TForm1",
        "name": "Form1",
        "properties": {
            "Caption": "USB-VARN and TOLK Sample",
            # The designed controls end at 679, 337; the status line below
            # them reports a device that does not answer.
            "ClientWidth": 699,
            "ClientHeight": 371,
            "Position": "poScreenCenter",
            "Color": "clBtnFace",
            "FontName": "MS Sans Serif",
            "FontSize": 8,
        },
        "events": {"OnCreate": "FormCreate", "OnDestroy": "FormDestroy"},
        # The inputs group comes first, as in the tab order: the window's
        # first focus goes to the first name box it was given.
        "children": [
            inputs_group(),
            outputs_group(),
            key_group(),
            {"class": "TStatusBar", "name": "DeviceStatus",
             "properties": {"Align": "alBottom", "Height": 19}},
            {"class": "TTimer", "name": "Timer1",
             "properties": {"Interval": POLL_INTERVAL_MS, "Enabled": True},
             "events": {"OnTimer": "Timer1Timer"}},
        ],
    }


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} OUTPUT.json")
    target = pathlib.Path(sys.argv[1])
    # Without the spaces and line breaks of indentation, which the program
    # would only read past.
    target.write_text(json.dumps(form(), separators=(",", ":")) + "\n", encoding="utf-8")
