#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the configurator's pictures as SVG files into resources/icons (run by hand)."""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'resources', 'icons')
BLUE, ORANGE, GREY, GREEN, RED, DARK = '#1e73be', '#f28c28', '#9a9a9a', '#2e9d3a', '#d23030', '#404040'


def svg(name, body, w=64, h=64):
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">{body}</svg>\n')


def text(x, y, s, size=12, fill='white', weight='bold'):
    return f'<text x="{x}" y="{y}" font-family="DejaVu Sans, Arial" font-size="{size}" font-weight="{weight}" fill="{fill}" text-anchor="middle">{s}</text>'


cross = f'<path d="M44 44 L60 60 M60 44 L44 60" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>'
check = f'<path d="M42 52 L49 59 L62 44" stroke="{GREEN}" stroke-width="5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
warn = f'<path d="M52 38 L64 62 L40 62 Z" fill="{ORANGE}" stroke="{DARK}" stroke-width="1.5"/>' + text(52, 60, '!', 16, DARK)
arrows = f'<path d="M52 34 L60 44 L44 44 Z M52 64 L60 54 L44 54 Z" fill="{BLUE}"/>'

# USB plug, OFF and ON
for i, (label, col) in enumerate((('OFF', GREY), ('ON', GREEN))):
    svg(f'usb{i}', f'<rect x="22" y="4" width="20" height="14" fill="{DARK}"/><rect x="14" y="18" width="36" height="30" rx="5" fill="{BLUE}"/>'
        f'<rect x="28" y="48" width="8" height="12" fill="{DARK}"/>' + text(32, 38, label, 12, col if i else 'white'))
# Flags
svg('flag_ru', '<rect y="8" width="64" height="16" fill="white" stroke="#ccc"/><rect y="24" width="64" height="16" fill="#0039a6"/><rect y="40" width="64" height="16" fill="#d52b1e"/>')
svg('flag_gb', '<rect y="8" width="64" height="48" fill="#012169"/><path d="M0 8 L64 56 M64 8 L0 56" stroke="white" stroke-width="9"/>'
    '<path d="M0 8 L64 56 M64 8 L0 56" stroke="#c8102e" stroke-width="3"/><path d="M32 8 V56 M0 32 H64" stroke="white" stroke-width="14"/>'
    '<path d="M32 8 V56 M0 32 H64" stroke="#c8102e" stroke-width="8"/>')
# Motion sensor
sensor = f'<rect x="10" y="12" width="34" height="40" rx="6" fill="{BLUE}"/><circle cx="27" cy="32" r="9" fill="white"/><circle cx="27" cy="32" r="4" fill="{DARK}"/>'
for i, extra in enumerate(('', arrows, check, warn)):
    svg(f'sens{i}', sensor + extra)
# Button
power = '<circle cx="32" cy="34" r="18" fill="none" stroke="{c}" stroke-width="6"/><path d="M32 10 V34" stroke="{c}" stroke-width="6" stroke-linecap="round"/>'
svg('key0', power.format(c=BLUE))
svg('key1', power.format(c=ORANGE))
svg('key2', f'<path d="M14 12 V36 A18 18 0 0 0 50 36 V12 H38 V36 A6 6 0 0 1 26 36 V12 Z" fill="{RED}"/><rect x="14" y="8" width="12" height="8" fill="{GREY}"/><rect x="38" y="8" width="12" height="8" fill="{GREY}"/>')
# Stopwatch
watch = f'<circle cx="28" cy="36" r="20" fill="white" stroke="{BLUE}" stroke-width="5"/><rect x="24" y="6" width="8" height="8" fill="{BLUE}"/><path d="M28 36 V22 M28 36 L38 40" stroke="{DARK}" stroke-width="3" stroke-linecap="round"/>'
svg('interval0', watch + cross)
svg('interval1', watch + check)
# Globe and pin
def globe(gc, pc):
    return (f'<circle cx="28" cy="36" r="22" fill="{gc}"/><path d="M6 36 H50 M28 14 V58 M12 24 Q28 32 44 24 M12 48 Q28 40 44 48" stroke="white" stroke-width="2" fill="none"/>'
            f'<path d="M48 4 A10 10 0 0 1 58 14 C58 22 48 32 48 32 C48 32 38 22 38 14 A10 10 0 0 1 48 4 Z" fill="{pc}"/><circle cx="48" cy="14" r="4" fill="white"/>')
svg('map0', globe(GREY, '#777'))
svg('map1', globe(BLUE, ORANGE))
svg('map2', globe(BLUE, GREY))
# GSM modem
modem = '<rect x="8" y="18" width="48" height="34" rx="5" fill="{c}"/><path d="M20 18 L16 4 M44 18 L48 4" stroke="{c}" stroke-width="4"/>'
svg('gsm0', modem.format(c=GREY) + text(32, 41, 'OFF', 13))
svg('gsm1', modem.format(c=BLUE) + text(32, 41, 'ON', 14))
svg('gsm2', modem.format(c=BLUE) + text(32, 41, '...', 14))
# SIM cards
def sim(n, c, crossed):
    body = f'<path d="M14 4 H42 L54 16 V60 H14 Z" fill="{c}"/><rect x="22" y="26" width="24" height="18" rx="3" fill="#e8c85a"/>' + text(34, 58, str(n), 13)
    if crossed:
        body += f'<path d="M8 8 L58 60" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>'
    return body
svg('sim1_0', sim(1, GREY, True)); svg('sim1_1', sim(1, BLUE, False)); svg('sim1_2', sim(1, GREY, False))
svg('sim2_0', sim(2, GREY, True)); svg('sim2_1', sim(2, GREY, False)); svg('sim2_2', sim(2, BLUE, False))
# Signal level, 84 x 60
for roaming in (0, 1):
    for bars in range(6):
        body = ''
        for b in range(5):
            h = 10 + b * 9
            fill = GREEN if b < bars else '#d8d8d8'
            body += f'<rect x="{30 + b * 10}" y="{56 - h}" width="8" height="{h}" fill="{fill}" stroke="#888" stroke-width="0.5"/>'
        if bars == 0:
            body += f'<path d="M34 14 L50 30 M50 14 L34 30" stroke="{RED}" stroke-width="4" stroke-linecap="round"/>'
        if roaming:
            body += f'<circle cx="13" cy="40" r="11" fill="{ORANGE}"/>' + text(13, 46, 'R', 16)
        svg(f'level{roaming * 6 + bars}', body, 84, 60)
# Envelope
env = f'<rect x="4" y="16" width="44" height="30" fill="white" stroke="{BLUE}" stroke-width="3"/><path d="M4 16 L26 34 L48 16" stroke="{BLUE}" stroke-width="3" fill="none"/>'
send = text(26, 12, 'SEND', 11, BLUE)
svg('send0', env + cross)
svg('send1', env + send + check)
svg('send2', env + check)
svg('send3', env + send + warn)
svg('send4', env + send + f'<path d="M40 52 H58 M50 44 L58 52 L50 60" stroke="{GREEN}" stroke-width="5" fill="none" stroke-linecap="round"/>')
# Single icons
svg('firmware', f'<rect x="14" y="14" width="36" height="36" rx="3" fill="{BLUE}"/>' + ''.join(f'<path d="M{20 + 8 * k} 6 V14 M{20 + 8 * k} 50 V58 M6 {20 + 8 * k} H14 M50 {20 + 8 * k} H58" stroke="{DARK}" stroke-width="3"/>' for k in range(4)) + text(32, 37, 'SW', 12))
svg('id', f'<rect x="6" y="14" width="52" height="38" rx="5" fill="{BLUE}"/><circle cx="22" cy="30" r="7" fill="white"/><path d="M12 46 Q22 34 32 46" fill="white"/><path d="M38 26 H52 M38 34 H52 M38 42 H48" stroke="white" stroke-width="3"/>')
svg('imei', ''.join(f'<rect x="{8 + k * 6}" y="12" width="{2 + (k % 3)}" height="40" fill="{DARK}"/>' for k in range(8)))
svg('battery', f'<rect x="6" y="18" width="46" height="28" rx="4" fill="none" stroke="{DARK}" stroke-width="4"/><rect x="52" y="26" width="6" height="12" fill="{DARK}"/><rect x="11" y="23" width="28" height="18" fill="{GREEN}"/>')
svg('clock', f'<circle cx="32" cy="32" r="24" fill="white" stroke="{BLUE}" stroke-width="5"/><path d="M32 32 V16 M32 32 L44 38" stroke="{DARK}" stroke-width="4" stroke-linecap="round"/>')
svg('wakeup', f'<circle cx="32" cy="36" r="20" fill="white" stroke="{ORANGE}" stroke-width="5"/><path d="M10 14 L20 6 M54 14 L44 6" stroke="{ORANGE}" stroke-width="5" stroke-linecap="round"/><path d="M32 36 V24 M32 36 L40 40" stroke="{DARK}" stroke-width="3"/>')
svg('thermo', f'<rect x="26" y="6" width="12" height="38" rx="6" fill="white" stroke="{DARK}" stroke-width="3"/><circle cx="32" cy="50" r="10" fill="{RED}"/><rect x="30" y="20" width="4" height="28" fill="{RED}"/>')
svg('settings', f'<circle cx="32" cy="32" r="14" fill="none" stroke="{BLUE}" stroke-width="8"/>' + ''.join(f'<rect x="28" y="4" width="8" height="12" fill="{BLUE}" transform="rotate({a} 32 32)"/>' for a in range(0, 360, 45)))
svg('upload', f'<rect x="10" y="30" width="44" height="26" rx="3" fill="{BLUE}"/><path d="M32 4 L46 20 H38 V36 H26 V20 H18 Z" fill="{ORANGE}"/>')
svg('archive', f'<rect x="6" y="10" width="52" height="14" fill="{BLUE}"/><rect x="10" y="24" width="44" height="32" fill="{BLUE}" opacity="0.8"/><rect x="24" y="30" width="16" height="6" rx="2" fill="white"/>')
svg('save', f'<path d="M8 8 H48 L56 16 V56 H8 Z" fill="{BLUE}"/><rect x="18" y="8" width="26" height="16" fill="white"/><rect x="16" y="34" width="32" height="22" fill="white"/>')
svg('clear', f'<path d="M16 16 H48 L44 58 H20 Z" fill="{GREY}"/><rect x="12" y="10" width="40" height="6" fill="{DARK}"/><rect x="26" y="4" width="12" height="6" fill="{DARK}"/>')
svg('trovik', f'<rect width="64" height="64" rx="12" fill="{BLUE}"/>' + globe('#ffffff', ORANGE).replace('fill="#ffffff"', 'fill="#cfe3f5"'))
