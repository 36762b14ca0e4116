// Reads an IFC file with the independent reader and prints, as JSON, its
// beams, columns and plates (their subtypes included) that have a GlobalId
// and whose shape is an extruded section: GlobalId, kind and extrusion depth
// in millimetres. The IFC import is checked against this list. The list is
// the line of output that starts with "MEMBERS " (the reader may print its
// own complaints on other lines). Only the lines a member's shape needs are
// followed, one reference at a time.
//   node members.js FILE.ifc
'use strict';
const fs = require('fs');
const WebIFC = require('web-ifc');

const KINDS = [
  [WebIFC.IFCBEAM, 'metalStruct'], [WebIFC.IFCBEAMSTANDARDCASE, 'metalStruct'],
  [WebIFC.IFCCOLUMN, 'metalStruct'], [WebIFC.IFCCOLUMNSTANDARDCASE, 'metalStruct'],
  [WebIFC.IFCPLATE, 'plate'], [WebIFC.IFCPLATESTANDARDCASE, 'plate'],
];
const PREFIX = {EXA: 1e18, PETA: 1e15, TERA: 1e12, GIGA: 1e9, MEGA: 1e6, KILO: 1e3, HECTO: 1e2, DECA: 1e1,
  DECI: 1e-1, CENTI: 1e-2, MILLI: 1e-3, MICRO: 1e-6, NANO: 1e-9, PICO: 1e-12, FEMTO: 1e-15, ATTO: 1e-18};

function value(v) { return v && typeof v === 'object' && 'value' in v ? v.value : v; }

// Millimetres per length unit: the project's SI length unit; millimetres
// when the file states none.
function millimetresPerUnit(api, model) {
  const projects = api.GetLineIDsWithType(model, WebIFC.IFCPROJECT);
  if (projects.size() === 0) return 1;
  const project = api.GetLine(model, projects.get(0), false);
  const assignment = follow(api, model, project.UnitsInContext);
  for (const ref of (assignment && assignment.Units) || []) {
    const unit = follow(api, model, ref);
    if (!unit || value(unit.UnitType) !== 'LENGTHUNIT' || unit.type !== WebIFC.IFCSIUNIT) continue;
    const prefix = unit.Prefix ? PREFIX[value(unit.Prefix)] : 1;
    return (prefix || 1) * 1000;
  }
  return 1;
}

// The line a reference names (null for none).
function follow(api, model, ref) {
  return ref && typeof ref === 'object' && ref.value !== undefined ? api.GetLine(model, ref.value, false) : null;
}

function extrusionOf(api, model, itemRef) {
  const item = follow(api, model, itemRef);
  if (!item) return null;
  if (item.type === WebIFC.IFCEXTRUDEDAREASOLID) return item;
  if (item.type !== WebIFC.IFCMAPPEDITEM) return null;
  const map = follow(api, model, item.MappingSource);
  const mapped = map ? follow(api, model, map.MappedRepresentation) : null;
  const inner = mapped && mapped.Items ? follow(api, model, mapped.Items[0]) : null;
  return inner && inner.type === WebIFC.IFCEXTRUDEDAREASOLID ? inner : null;
}

async function main() {
  const api = new WebIFC.IfcAPI();
  await api.Init();
  const model = api.OpenModel(new Uint8Array(fs.readFileSync(process.argv[2])));
  const scale = millimetresPerUnit(api, model);
  const members = [];
  for (const [type, kind] of KINDS) {
    const ids = api.GetLineIDsWithType(model, type);
    for (let i = 0; i < ids.size(); ++i) {
      const product = api.GetLine(model, ids.get(i), false);
      const guid = value(product.GlobalId);
      const shape = follow(api, model, product.Representation);
      let solid = null;
      for (const ref of (shape && shape.Representations) || []) {
        const representation = follow(api, model, ref);
        solid = representation && representation.Items ? extrusionOf(api, model, representation.Items[0]) : null;
        if (solid) break;
      }
      if (!guid || !solid || value(solid.Depth) === undefined) continue;
      members.push({guid, kind, depth: value(solid.Depth) * scale});
    }
  }
  api.CloseModel(model);
  process.stdout.write('MEMBERS ' + JSON.stringify(members) + '\n');
}

main().catch((error) => { process.stderr.write(String(error && error.stack || error) + '\n'); process.exit(1); });
