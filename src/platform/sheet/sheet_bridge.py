#!/usr/bin/python3
"""Runs one workbook job through a headless LibreOffice Calc of its own.

Usage: sheet_bridge.py JOB_FILE

The job file (JSON) names the workbook, the sheet to fill and the cells to write, whether to
recalculate, the sheet and cells to read, and the file to store into (none: close unsaved); it
also names the soffice program, the private profile folder, the file that receives soffice's
process id and the result file. The result (JSON) carries the status, the sheet names and the
values read. The exit code says the status as well, for a result file that could not be written.
"""
import json
import os
import signal
import subprocess
import sys
import time
import uuid

EXIT = {
    "done": 0,
    "failed": 1,
    "nouno": 2,
    "cannotopen": 3,
    "sheetnotfound": 4,
    "inuse": 5,
}

FILTERS = {
    ".xls": "MS Excel 97",
    ".xlsx": "Calc MS Excel 2007 XML",
    ".ods": "calc8",
}


def finish(job, status, detail="", sheets=(), values=()):
    result = {"status": status, "detail": detail, "sheets": list(sheets), "values": list(values)}
    try:
        with open(job["result"] + ".part", "w", encoding="utf-8") as f:
            json.dump(result, f)
        os.replace(job["result"] + ".part", job["result"])
    except OSError:
        pass
    sys.exit(EXIT.get(status, 1))


def find_sheet(sheets, names, wanted):
    if not wanted.strip():
        return sheets.getByIndex(0)
    for name in names:
        if name.upper() == wanted.upper():
            return sheets.getByName(name)
    return None


def read_cell(cell):
    from com.sun.star.table.CellContentType import EMPTY, VALUE, TEXT, FORMULA
    kind = cell.getType()
    if kind == VALUE:
        return {"kind": "number", "number": cell.getValue()}
    if kind == TEXT:
        return {"kind": "text", "text": cell.getString()}
    if kind == FORMULA:
        # FormulaResult: VALUE 1, STRING 2, ERROR 4
        result = cell.FormulaResultType2
        if result == 1:
            return {"kind": "number", "number": cell.getValue()}
        text = cell.getString()
        return {"kind": "text", "text": text} if text else {"kind": "empty"}
    return {"kind": "empty"}


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def end_group(pid):
    """Ends whatever is left of the office's process group (the launcher and what it forked)."""
    try:
        os.killpg(pid, signal.SIGKILL)
    except OSError:  # the group is already gone
        pass


def connect(pipe, attempts=240):
    import uno
    from com.sun.star.connection import NoConnectException
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(attempts):
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            time.sleep(0.25)
    return None


def run(job):
    import uno
    pipe = "nivaro_" + uuid.uuid4().hex
    args = [
        job["soffice"],
        "--headless",
        "--invisible",
        "--norestore",
        "--nodefault",
        "--nologo",
        "--nofirststartwizard",
        "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.abspath(job["profile"])),
        "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe,
    ]
    # A session of its own: the launcher forks the office proper (soffice.bin), and ending the
    # whole group ends both, and nothing else.
    office = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, start_new_session=True)
    with open(job["pidFile"], "w", encoding="utf-8") as f:
        f.write(str(office.pid))
    desktop = None
    try:
        ctx = connect(pipe)
        if ctx is None:
            finish(job, "failed", "LibreOffice non risponde")
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        url = uno.systemPathToFileUrl(os.path.abspath(job["workbook"]))
        try:
            doc = desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True), prop("ReadOnly", False)))
        except Exception as e:  # the bridge raises its own IOException and IllegalArgumentException
            finish(job, "cannotopen", str(e))
        if doc is None or not hasattr(doc, "Sheets"):
            finish(job, "cannotopen", job["workbook"])
        try:
            sheets = doc.Sheets
            names = list(sheets.ElementNames)
            target = find_sheet(sheets, names, job.get("sheet", ""))
            if target is None:
                finish(job, "sheetnotfound", job.get("sheet", ""), names)
            source = target
            if job.get("reads"):
                source = find_sheet(sheets, names, job.get("readSheet", ""))
                if source is None:
                    finish(job, "sheetnotfound", job.get("readSheet", ""), names)
            for w in job.get("writes", []):
                cell = target.getCellByPosition(w["col"] - 1, w["row"] - 1)
                if "number" in w:
                    cell.setValue(float(w["number"]))
                else:
                    cell.setString(w["text"])
            if job.get("recalculate"):
                doc.calculateAll()
            values = [read_cell(source.getCellByPosition(r["col"] - 1, r["row"] - 1)) for r in job.get("reads", [])]
            store = job.get("storeTo", "")
            if store:
                ext = os.path.splitext(store)[1].lower()
                filters = [prop("Overwrite", True)]
                if ext in FILTERS:
                    filters.append(prop("FilterName", FILTERS[ext]))
                doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(store)), tuple(filters))
            finish(job, "done", "", names, values)
        finally:
            doc.close(True)
    finally:
        if desktop is not None:
            try:
                desktop.terminate()
            except Exception:  # the office may drop the connection as it goes
                pass
        try:
            office.wait(timeout=20)
        except subprocess.TimeoutExpired:
            pass
        end_group(office.pid)
        office.wait()


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        job = json.load(f)
    try:
        import uno  # noqa: F401
    except ImportError:
        finish(job, "nouno", "python3-uno")
    try:
        run(job)
    except SystemExit:
        raise
    except Exception as e:  # anything the office raised: reported, never a half-told success
        finish(job, "failed", "%s: %s" % (type(e).__name__, e))


if __name__ == "__main__":
    main()
