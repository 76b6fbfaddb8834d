#!/usr/bin/python
# Asks the DTUs on a host's serial ports for their SIM, signal, firmware and network with
# `dtu-config status --json` and returns the answers as facts.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: dtu_status
short_description: The SIM state, signal, firmware and network of DTUs on serial ports, as facts
version_added: "1.1.0"
description:
  - Runs C(dtu-config status --json) on the managed host; each device is logged in, read with
    C(AT+SHOW) (for its type), asked C(At+CPIN?), C(At+CSQ) (once more after C(ERROR)),
    C(At+VER) and C(AT+FINDNETMODE), and sent back to its data mode (C(at+quit)). All devices of
    the host are asked at once. Nothing is written to a device, so the module runs in check
    mode as well and never reports a change.
  - Sets the fact C(dtu_status), per port the device's type, firmware, SIM state, signal (raw
    value, dBm, 0 to 5 bars; rssi 99 and null dBm and bars when unknown) and network in use.
  - A query the device leaves unanswered or answers garbled leaves its part unknown; the task
    fails only when a device cannot be logged in or read, naming each one and why.
options:
  ports:
    description:
      - The serial devices. An entry with glob characters (C(/dev/serial/by-id/usb-*)) stands
        for every device it matches on the managed host; one that matches nothing fails the
        task before anything is sent.
    type: list
    elements: str
    required: true
  baud:
    description: The baud rate (dtu-config's default is 115200).
    type: int
  line:
    description: The line code (dtu-config's default is C(8N1)).
    type: str
  executable:
    description: The dtu-config program, a name looked up on PATH or a path.
    type: str
    default: dtu-config
notes:
  - Supports check mode; the devices are asked in it too (the queries write nothing).
seealso:
  - module: dtu.config.dtu_read
author:
  - dtu-config developers
"""

EXAMPLES = r"""
- name: Ask every DTU of the bench how it is
  dtu.config.dtu_status:
    ports:
      - /dev/serial/by-id/usb-*

- name: Warn about weak signals
  ansible.builtin.debug:
    msg: "{{ item.key }}: {{ item.value.signal.dbm }} dBm"
  when: item.value.signal.bars is not none and item.value.signal.bars < 2
  loop: "{{ dtu_status | dict2items }}"
"""

RETURN = r"""
ansible_facts:
  description: The facts set.
  returned: success
  type: complex
  contains:
    dtu_status:
      description:
        - Per port, C(deviceType), C(firmware), C(sim) (C(state), C(text)), C(signal) (C(rssi),
          C(dbm), C(bars), C(retried)) and C(network).
      type: dict
      sample:
        /dev/ttyUSB0:
          deviceType: ZR350
          firmware: Zr350V1.8.6
          sim: {"state": "ready", "text": "READY"}
          signal: {"rssi": 12, "dbm": -89, "bars": 3, "retried": false}
          network: LTE
devices:
  description:
    - One report per device, as C(dtu-config status --json) prints it
      (docs/schema/status.schema.json in the dtu-config sources).
  returned: always
  type: list
  elements: dict
ports:
  description: The ports after expanding the globs.
  returned: always
  type: list
  elements: str
"""

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.dtu.config.plugins.module_utils.dtu_config import (
    expand_ports,
    failure_message,
    line_options,
    run_json,
)

FACT_KEYS = ("deviceType", "firmware", "sim", "signal", "network")


def main():
    module = AnsibleModule(
        argument_spec=dict(
            ports=dict(type="list", elements="str", required=True),
            baud=dict(type="int"),
            line=dict(type="str"),
            executable=dict(type="str", default="dtu-config"),
        ),
        supports_check_mode=True,
    )
    params = module.params
    ports, unmatched = expand_ports(params["ports"])
    if unmatched:
        module.fail_json(msg="no port matches %s; nothing was asked" % ", ".join(unmatched),
                         ports=ports)
    if not ports:
        module.fail_json(msg="no ports given", ports=ports)

    args = []
    for port in ports:
        args += ["--port", port]
    args += line_options(params)
    rc, reports, stderr, argv = run_json(module, "status", args)
    result = dict(changed=False, devices=reports, ports=ports, cmd=argv)
    if rc != 0 or not reports:
        module.fail_json(msg=failure_message("status", rc, reports, stderr), rc=rc, stderr=stderr,
                         **result)
    facts = {}
    for report in reports:
        facts[report["port"]] = dict((key, report.get(key)) for key in FACT_KEYS)
    result["ansible_facts"] = dict(dtu_status=facts)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
