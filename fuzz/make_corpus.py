#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Real frames come from the simulator (build/bin/vudero-sim, or the path in
$VUDERO_SIM) over TCP; saved files from its --save-image; report templates
from the Templates folder beside it. Run it again after
a change of the protocol or the file layouts:  fuzz/make_corpus.py
"""
import os
import pathlib
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent
CORPUS = ROOT / "corpus"
SIM = os.environ.get("VUDERO_SIM", str(ROOT.parent / "build" / "bin" / "vudero-sim"))
# The built program's folder: the report templates lie beside the simulator.
SIM_DIR = pathlib.Path(SIM).parent


def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return bytes([crc & 0xFF, crc >> 8])


def frame(body):
    return bytes(body) + crc16(body)


def register_request(address, start, length):
    return frame(struct.pack(">BBHH", address, 0x03, start // 2, length // 2))


def record_request(address, first, count):
    return frame(struct.pack(">BBHBB", address, 0x41, first & 0xFFFF, first >> 16, count))


def write_frame(address, device_address, data):
    words = (len(data) + 1) // 2
    return frame(struct.pack(">BBHHB", address, 0x10, device_address // 2, words, len(data) & 0xFF) + bytes(data))


class Sim:
    def __init__(self, *args):
        self.proc = subprocess.Popen([SIM, *args, "--tcp", "0"], stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        port = int(line.rsplit(":", 1)[1])
        self.sock = socket.create_connection(("127.0.0.1", port))

    def ask(self, request, quiet=0.3):
        """The whole reply: bytes until the line stays quiet."""
        self.sock.sendall(request)
        self.sock.settimeout(2.0)
        reply = self.sock.recv(65536)
        self.sock.settimeout(quiet)
        try:
            while True:
                more = self.sock.recv(65536)
                if not more:
                    break
                reply += more
        except socket.timeout:
            pass
        return reply

    def close(self):
        self.sock.close()
        self.proc.terminate()
        self.proc.wait()


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(bytes(data))


def bursts(*replies):
    return b"".join(struct.pack("<H", len(r)) + r for r in replies)


def block_reader_seeds(heat, indicator):
    # Register read of the 1122-byte block in 1800-byte blocks over TCP (5 attempts).
    flags = 0x01 | 0x02 | (4 << 2)
    header = bytes([flags, 0]) + struct.pack("<HH", 0, 1122) + bytes([224, 1])
    good = heat.ask(register_request(1, 0, 1122))
    write("block_reader", "register_block", header + bursts(good))
    # A stray byte before the reply, then a good reply: the retry path.
    write("block_reader", "register_retry", header + bursts(b"\x00" + good, good))
    # A flipped bit (bad CRC), then the right reply.
    spoiled = bytearray(good)
    spoiled[len(good) // 2] ^= 1
    write("block_reader", "register_bad_crc", header + bursts(bytes(spoiled), good))
    # Two blocks of 256 bytes, the second one short.
    header = bytes([0x01 | 0x02 | (2 << 2), 0]) + struct.pack("<HH", 0, 512) + bytes([31, 1])
    first = heat.ask(register_request(1, 0, 256))
    second = heat.ask(register_request(1, 256, 256))
    write("block_reader", "register_short", header + bursts(first, second[:-1], second))
    # Packed record reads: 40 records in blocks of 20, over a serial line.
    header = bytes([0x00, 0]) + struct.pack("<HH", 0, 40 * 96) + bytes([19, 1])
    r1 = heat.ask(record_request(1, 0, 20))
    r2 = heat.ask(record_request(1, 20, 20))
    write("block_reader", "records", header + bursts(r1, r2))
    write("block_reader", "records_cancel", bytes([0x20 | 0x02 | (4 << 2), 150]) + header[2:] + bursts(r1, r2))
    exception = frame(bytes([1, 0x83, 3]))
    write("block_reader", "register_exception", bytes([0x03 | (1 << 2), 0]) + struct.pack("<HH", 0, 256) +
          bytes([31, 1]) + bursts(exception, first))
    # The indicator's records (address 65).
    header = bytes([0x02 | (4 << 2), 0]) + struct.pack("<HH", 0x10000 // 96, 10 * 96) + bytes([9, 65])
    write("block_reader", "indicator_records", header + bursts(indicator.ask(record_request(65, 0x10000 // 96, 10))))
    return r1


def record_unpacker_seeds(record_reply, heat):
    write("record_unpacker", "wire_reply", bytes([0xF0]) + record_reply[3:-2])
    records = heat.ask(register_request(1, 0, 192))[3:-2]
    write("record_unpacker", "round_trip", bytes([1]) + records)


def sim_request_seeds():
    requests = [register_request(1, 0, 1122), record_request(1, 0, 20), register_request(65, 0, 2400),
                record_request(65, 0x10000 // 96, 5)]
    write("sim_request", "heat_reads", bytes([0 | (63 << 2)]) + b"ATE0Q1\r" + requests[0] + requests[1])
    write("sim_request", "heat_pieces", bytes([0 | (2 << 2)]) + b"\x00" + requests[0] + b"\xff" + requests[1])
    write("sim_request", "heat_write", bytes([0 | (63 << 2)]) + write_frame(1, 508, b"\x46\x24\x3f\x01"))
    write("sim_request", "indicator_reads", bytes([3 | (63 << 2)]) + requests[2] + requests[3])
    write("sim_request", "flow_reads", bytes([1 | (7 << 2)]) + requests[0] + register_request(2, 0, 8))


def saved_image(*args):
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "image"
        proc = subprocess.Popen([SIM, *args, "--save-image", str(path), "--tcp", "0"], stdout=subprocess.PIPE)
        proc.stdout.readline()
        proc.terminate()
        proc.wait()
        return path.read_bytes()


def file_seeds():
    heat = saved_image("--device", "heat", "--seed", "3")
    flow = saved_image("--device", "flow-e", "--seed", "4")
    indicator = saved_image("--device", "indicator", "--systems", "2", "--seed", "5")
    write("data_file", "heat_qvd", bytes([0]) + heat)
    write("data_file", "flow_qvd_config_only", bytes([0]) + flow[:1122])
    write("data_file", "heat_qvd_padded", bytes([2]) + heat[:0x1000 + 96 * 24])
    # A flash file is 8 MB; its head and first 64 KB, padded by the target.
    write("data_file", "indicator_bin_padded", bytes([3]) + indicator[:16 + 0x10000])
    write("data_file", "indicator_bin_short", bytes([1]) + indicator[:4096])

    # The display pass and the decoder: the heat meter's configuration and archive store.
    config, store = heat[:1122], heat[0x1000:]
    write("display_pass", "heat", bytes([0x00]) + config + bytes(2400) + store)
    write("display_pass", "heat_cycle", bytes([0x40]) + config)
    body = indicator[16:]
    write("display_pass", "indicator", bytes([0x01 | (1 << 1)]) + body[:1122] + body[:2400] + body[:0x10000 + 96 * 64])
    counts = struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
    write("archive_decode", "heat_store", bytes([0, 0, 0, 0]) + counts + store)
    write("archive_decode", "heat_counts", bytes([0x04, 0, 1, 2]) + struct.pack("<III", 30, 5, 2) + store)
    write("archive_decode", "indicator_head", bytes([0x01, 1, 0, 0]) + counts + body[:0x10000 + 96 * 64])
    return config


def settings_seeds():
    write("settings", "qvox_ini", b"[Setting]\r\nInterface=TCP\r\nPort=COM3\r\nBaudRate=9600\r\nNetAddr=65\r\n"
          b"NetAddrEnd=70\r\nIPaddr=127.0.0.1\r\nIPport=10001\r\nIPDelay=100\r\nIPRepeat=$5\r\n"
          b"IPaddr1=10.0.0.2\r\nNum1=123\r\nAvtoScan=1\r\n")
    write("settings", "qvox_comments", b"; comment\n[Setting]\nNum=0x1F\n[Other]\nKey = -7 \n\r[Setting]\nNetAddr=+3\n")
    salt, digest = b"0123456789abcdef" * 2, b"ab" * 32
    write("settings", "access_conf", b"[Access]\nServiceCode=h2$" + salt + b"$" + digest +
          b"\nWritePin=h2$" + salt + b"$" + digest + b"\nDefaultPin=r2$" + salt + b"$" + digest + b"\n")


def config_encoder_seeds(config):
    lines = [b"\x01" + t for t in [b"12.5", b"0.6", b"90", b"4-20", b"16", b"-1.25", b"1e3", b"", b"65535", b"4000000000"]]
    write("config_encoder", "numbers", b"\n".join(lines))
    write("config_encoder", "checks_and_items", b"\n".join(bytes([0x80 | i]) + b"1" for i in range(40)))


def claim_size(package, part, size):
    """The package with `part` claiming `size` bytes in its central directory
    (through a zip64 extra field when past 4 GB)."""
    data = bytearray(package)
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        name_length, extra_length = struct.unpack_from("<HH", data, at + 28)
        if data[at + 46:at + 46 + name_length] == part.encode():
            break
        at = data.find(b"PK\x01\x02", at + 4)
    if size < 0xFFFFFFFF:
        struct.pack_into("<I", data, at + 24, size)
        return bytes(data)
    struct.pack_into("<I", data, at + 24, 0xFFFFFFFF)
    struct.pack_into("<H", data, at + 30, extra_length + 12)
    data[at + 46 + name_length + extra_length:at + 46 + name_length + extra_length] = struct.pack("<HHQ", 1, 8, size)
    end = data.rfind(b"PK\x05\x06")
    struct.pack_into("<I", data, end + 12, struct.unpack_from("<I", data, end + 12)[0] + 12)
    return bytes(data)


def report_template_seeds():
    """A report template and the subscriber texts: byte 0 and 1 the texts'
    lengths, the texts, then the template file."""
    template = (SIM_DIR / "Templates" / "KXA_1_d.xlsx").read_bytes()

    def seed(name, abonent, address, package):
        write("report_template", name, bytes([len(abonent), len(address)]) + abonent + address + package)

    plain = "Абонент 7".encode(), "ул. Заводская, 1".encode()
    seed("template", *plain, template)
    seed("control_characters", "ООО\x01\x02 Ромашка\x0b".encode(), "ул.\x00\x1f 1".encode(), template)
    seed("not_utf8", b"\xff\xfe\xd0", b"a\x80b\xed\xa0\x80\xef\xbf\xbf", template)
    seed("claims_4gb", *plain, claim_size(template, "xl/worksheets/sheet2.xml", 4278190376))
    seed("claims_zip64", *plain, claim_size(template, "xl/worksheets/sheet2.xml", 1 << 62))
    seed("workbook_claims_4gb", *plain, claim_size(template, "xl/workbook.xml", 0xFFFFFFF0))


def main():
    if not os.access(SIM, os.X_OK):
        sys.exit(f"make_corpus: no simulator at {SIM}; build it first (scripts/test) or set VUDERO_SIM")
    for target in CORPUS.glob("*"):
        # Regression cases (crash-*) stay; the seeds are written anew.
        for seed in target.iterdir():
            if not seed.name.startswith("crash-"):
                seed.unlink()
    heat = Sim("--device", "heat", "--seed", "3")
    indicator = Sim("--device", "indicator", "--systems", "2", "--seed", "5")
    try:
        record_reply = block_reader_seeds(heat, indicator)
        record_unpacker_seeds(record_reply, heat)
    finally:
        heat.close()
        indicator.close()
    sim_request_seeds()
    config = file_seeds()
    settings_seeds()
    config_encoder_seeds(config)
    report_template_seeds()


if __name__ == "__main__":
    main()
